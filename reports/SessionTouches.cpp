/*
 * Turns the stored rows of a session's exercises into one flat list of runs, matching quality
 * figures and, when asked, touch samples to them by rowid. Both readers build the list through the
 * same function and differ in their source: an open AccessBBDD, or a read-only connection opened
 * on a path. Either gives no list at all once one read fails, so a caller never gets a partial
 * one.
 */
#include "reports/SessionTouches.h"

#include "core/AccessBBDD.h"
#include "core/TouchLogStore.h"
#include "exercises/ExerciseScene.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>

std::vector<SessionTouches::Run> SessionTouches::runs(
    std::array<std::vector<Ejercicio>, 6> const& filas, std::map<long long, RunQuality> const& quality)
{
    std::vector<Run> result;
    for (int id = 0; id < 6; ++id) {
        // Restarts for each exercise, so three rows of one exercise become repetitions 1, 2 and 3
        // whatever the exercise before it had.
        int repeticion = 0;
        for (auto const& fila : filas[id]) {
            Run r;
            r.idEjercicio = id;
            r.repeticion = ++repeticion;
            r.run = fila.rowid;
            if (auto found = quality.find(fila.rowid); found != quality.end())
                r.quality = found->second;
            result.push_back(std::move(r));
        }
    }
    return result;
}

std::optional<std::vector<SessionTouches::Run>> SessionTouches::read(
    AccessBBDD& db, int idSesion, std::array<std::vector<Ejercicio>, 6> const& filas, bool withSamples)
{
    auto quality = db.selectRunQuality(idSesion);
    if (!quality) {
        Platform::Log::line(
            "SessionTouches: the quality figures of session " + std::to_string(idSesion) + " cannot be read");
        return std::nullopt;
    }
    auto result = runs(filas, *quality);
    if (!withSamples)
        return result;
    for (auto& r : result) {
        auto samples = db.selectTouchLog(r.run);
        if (!samples) {
            Platform::Log::line("SessionTouches: the touches of run " + std::to_string(r.run) + " of session "
                + std::to_string(idSesion) + " cannot be read");
            return std::nullopt;
        }
        r.samples = std::move(*samples);
    }
    return result;
}

std::optional<std::vector<SessionTouches::Run>> SessionTouches::readFile(std::string const& path,
    int busyTimeoutMs, int idSesion, std::array<std::vector<Ejercicio>, 6> const& filas, bool withSamples,
    std::string* damage)
{
    // The database calls in here report failure by throwing, so one handler covers opening the
    // file and both kinds of read.
    try {
        SQLite::Database db(path, SQLite::OPEN_READONLY, busyTimeoutMs);
        auto result = runs(filas, TouchLogStore::readQuality(db, idSesion));
        if (withSamples) {
            for (auto& r : result)
                r.samples = TouchLogStore::readSamples(db, r.run);
        }
        return result;
    } catch (std::exception const& e) {
        Platform::Log::line("SessionTouches: the touches of session " + std::to_string(idSesion)
            + " cannot be read from " + path + ": " + e.what());
        if (damage)
            *damage = AccessBBDD::damageShownBy("SessionTouches", e);
        return std::nullopt;
    }
}

std::optional<double> SessionTouches::centimetres(float pixels, std::optional<RunQuality> const& quality)
{
    // Written as a negated comparison so that a density of zero, a negative one and NaN are all
    // refused before the division.
    if (!quality || !(quality->density > 0))
        return std::nullopt;
    // At 254 pixels per inch a centimetre takes about 100 pixels, so 250 pixels give about 2.5.
    return static_cast<double>(pixels)
        / (static_cast<double>(quality->density) * ExerciseScene::inchesPerCentimetre);
}
