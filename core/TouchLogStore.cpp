#include "core/TouchLogStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cmath>
#include <string>

void TouchLogStore::addTables(SQLite::Database& db)
{
    // A file that has them is only read, so that opening it takes no write lock from
    // another program working on the same file.
    SQLite::Statement present(db,
        "SELECT count(*) FROM sqlite_master WHERE name IN "
        "('TouchEvent', 'TouchEventByRun', 'RunQuality', 'RunLogGoesWithItsRun')");
    present.executeStep();
    if (present.getColumn(0).getInt() == 4)
        return;
    SQLite::Transaction transaction(db);
    db.exec("CREATE TABLE IF NOT EXISTS TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, "
            "t REAL, pressure REAL, size REAL)");
    db.exec("CREATE INDEX IF NOT EXISTS TouchEventByRun ON TouchEvent(run)");
    db.exec(
        "CREATE TABLE IF NOT EXISTS RunQuality(run INTEGER PRIMARY KEY, stalledFrames INTEGER, "
        "longestStallMs REAL, density REAL, densitySource TEXT, ignoredTouches INTEGER, fingertips INTEGER)");
    // Whoever deletes a run (the hub, a patient's deletion, a sync, another program)
    // deletes its log with it, so that no log outlives its run or passes to a later run
    // that reuses the rowid.
    db.exec(
        "CREATE TRIGGER IF NOT EXISTS RunLogGoesWithItsRun AFTER DELETE ON Ejercicio BEGIN "
        "DELETE FROM TouchEvent WHERE run = OLD.rowid; DELETE FROM RunQuality WHERE run = OLD.rowid; END");
    transaction.commit();
}

namespace {

// Rows per INSERT: SQLite's cost is mostly per statement step, so a run's rows go in
// steps of this many; the run's rowid is bound once per step as ?1.
constexpr size_t rowsPerStep = 100;

std::string insertRows(size_t rows)
{
    std::string sql = "INSERT INTO TouchEvent(run, finger, phase, x, y, t, pressure, size) VALUES ";
    for (size_t i = 0; i < rows; ++i)
        sql += i ? ", (?1, ?, ?, ?, ?, ?, ?, ?)" : "(?1, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

void bindRows(SQLite::Statement& insert, long long run, TouchSample const* samples, size_t rows)
{
    insert.bind(1, static_cast<int64_t>(run));
    int at = 2;
    for (size_t i = 0; i < rows; ++i) {
        auto const& s = samples[i];
        insert.bind(at++, s.finger);
        insert.bindNoCopy(at++, TouchSample::phaseName(s.phase));
        // Whole pixels and whole milliseconds are what the devices report, and SQLite
        // keeps such values in two or three bytes instead of eight.
        insert.bind(at++, static_cast<int64_t>(std::lround(s.x)));
        insert.bind(at++, static_cast<int64_t>(std::lround(s.y)));
        insert.bind(at++, static_cast<int64_t>(std::llround(s.t)));
        if (s.pressure)
            insert.bind(at++, static_cast<double>(*s.pressure));
        else
            insert.bind(at++);
        if (s.size)
            insert.bind(at++, static_cast<double>(*s.size));
        else
            insert.bind(at++);
    }
    insert.exec();
    insert.reset();
}

} // namespace

void TouchLogStore::store(SQLite::Database& db, long long run, TouchLog const& log)
{
    auto const& samples = log.samples;
    size_t const whole = samples.size() / rowsPerStep * rowsPerStep;
    if (whole) {
        SQLite::Statement insert(db, insertRows(rowsPerStep));
        for (size_t i = 0; i < whole; i += rowsPerStep)
            bindRows(insert, run, samples.data() + i, rowsPerStep);
    }
    if (size_t rest = samples.size() - whole) {
        SQLite::Statement insert(db, insertRows(rest));
        bindRows(insert, run, samples.data() + whole, rest);
    }
    auto const& q = log.quality;
    SQLite::Statement quality(db,
        "INSERT OR REPLACE INTO RunQuality(run, stalledFrames, longestStallMs, density, "
        "densitySource, ignoredTouches, fingertips) VALUES (?, ?, ?, ?, ?, ?, ?)");
    quality.bind(1, static_cast<int64_t>(run));
    quality.bind(2, q.stalledFrames);
    quality.bind(3, q.longestStallMs);
    quality.bind(4, static_cast<double>(q.density));
    quality.bind(5, q.densityMeasured ? "measured" : "chosen");
    quality.bind(6, q.ignoredTouches);
    if (q.fingertips)
        quality.bind(7, *q.fingertips);
    else
        quality.bind(7);
    quality.exec();
}

std::vector<TouchSample> TouchLogStore::readSamples(SQLite::Database& db, long long run)
{
    std::vector<TouchSample> samples;
    SQLite::Statement query(
        db, "SELECT finger, phase, x, y, t, pressure, size FROM TouchEvent WHERE run = ? ORDER BY rowid");
    query.bind(1, static_cast<int64_t>(run));
    while (query.executeStep()) {
        TouchSample s;
        s.finger = query.getColumn(0).getInt();
        s.phase = TouchSample::phaseNamed(query.getColumn(1).getString()).value_or(TouchSample::Phase::Move);
        s.x = static_cast<float>(query.getColumn(2).getDouble());
        s.y = static_cast<float>(query.getColumn(3).getDouble());
        s.t = query.getColumn(4).getDouble();
        if (!query.getColumn(5).isNull())
            s.pressure = static_cast<float>(query.getColumn(5).getDouble());
        if (!query.getColumn(6).isNull())
            s.size = static_cast<float>(query.getColumn(6).getDouble());
        samples.push_back(s);
    }
    return samples;
}

std::map<long long, RunQuality> TouchLogStore::readQuality(SQLite::Database& db, int idSesion)
{
    std::map<long long, RunQuality> result;
    SQLite::Statement query(db,
        "SELECT q.run, q.stalledFrames, q.longestStallMs, q.density, q.densitySource, "
        "q.ignoredTouches, q.fingertips FROM RunQuality q JOIN Ejercicio e "
        "ON e.rowid = q.run WHERE e.idSesion = ?");
    query.bind(1, idSesion);
    while (query.executeStep()) {
        RunQuality q;
        q.stalledFrames = query.getColumn(1).getInt();
        q.longestStallMs = query.getColumn(2).getDouble();
        q.density = static_cast<float>(query.getColumn(3).getDouble());
        q.densityMeasured = query.getColumn(4).getString() != "chosen";
        q.ignoredTouches = query.getColumn(5).getInt();
        if (!query.getColumn(6).isNull())
            q.fingertips = query.getColumn(6).getInt();
        result[query.getColumn(0).getInt64()] = q;
    }
    return result;
}
