/*
 * Sends the rows this tablet has not pushed yet, in three stages. One local read snapshot copies
 * them into memory and ends before the server is asked anything; one server transaction, under a
 * lock that pushes share, stores patients, sessions, runs with drawings, settings and deletions;
 * one local write transaction then marks what was sent. The revision read in the first stage links
 * it to the last, where a row changed in between is left unmarked. If the last stage does not
 * happen, the next push sends the same rows again, and their global ids keep them single.
 */
#include "core/ClinicSync.h"
#include "core/ClinicSyncSession.h"
#include "core/RunExtras.h"
#include "core/SyncSchema.h"
#include "platform/services/Log.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/Text.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

using Value = Platform::ServerConnection::Value;

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

// Keeps NULL apart from the empty string, unlike textOf. Numbers travel as text too, and the
// server's statements cast them where needed.
Value valueOf(SQLite::Column const& column)
{
    return column.isNull() ? Value {} : Value { column.getString() };
}

struct PatientRow {
    int idUser;
    std::string guid;
    std::string tablet;
    // The revision at the time of the snapshot; the last stage compares it with the one stored by
    // then.
    int64_t rev;
    int64_t editedAt;
    std::vector<Value> fields; // nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo
};

// One shape for sessions, runs and affected arms. For a run, localId is the rowid of Ejercicio.
struct LocalRow {
    int64_t localId;
    std::string guid;
    int64_t rev;
    // In the order of the server statement that takes them. A session has seven: the patient's
    // guid, the tablet, then its five columns. A run has four: the session's guid, the tablet,
    // idEjercicio and resultados. An arm has one.
    std::vector<Value> values;
    std::string extras;
    std::vector<std::pair<std::string, std::string>> captures;
};

// The drawings a graphomotor run refers to, by the file names its results string holds.
constexpr int graphomotor = 4;
// Fields 13 to 16, counted from 0; ClinicSyncPull.cpp finds the paths by the same numbers.
constexpr int firstCapturePath = 13;
constexpr size_t batchSize = 500;
constexpr int capturePaths = 4;
// A picture larger than this is no capture of the frame; it is left behind with a log line.
constexpr std::uintmax_t largestCapture = 32u << 20;

// An empty field, a missing file or one that is too large only leaves that drawing out; the run is
// still sent. A results string with fewer than 17 fields ends the loop early.
std::vector<std::pair<std::string, std::string>> capturesOf(std::string const& resultados)
{
    std::vector<std::pair<std::string, std::string>> captures;
    auto fields = Platform::Text::split(resultados, ';');
    for (int i = firstCapturePath; i < firstCapturePath + capturePaths && i < static_cast<int>(fields.size());
         ++i) {
        auto const& path = fields[i];
        if (path.empty())
            continue;
        struct stat st { };
        // Only a regular file is read: a stored path may name anything.
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (static_cast<std::uintmax_t>(st.st_size) > largestCapture) {
            Platform::Log::line(
                "ClinicSync: the drawing " + path + " is too large to send and stays on this tablet");
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that did not open has the fail bit without the end bit and is skipped, so no
        // empty drawing is sent in its place.
        if (!in.good() && !in.eof())
            continue;
        // Only the file name goes along: the folder belongs to this tablet, and the pull matches
        // the paths in the results string by that name.
        captures.emplace_back(std::filesystem::path(path).filename().string(), std::move(bytes));
    }
    return captures;
}

// "Name (2)", "Name (3)" and so on: the first that no other patient holds, on the server
// or on this tablet.
std::optional<std::string> freeName(Platform::ServerConnection& server, std::string const& name,
    std::string const& guid, std::set<std::string> const& localNames, bool& renamed)
{
    // Returning nothing means that the server failed, which is kept apart from a plain no. The
    // patient's own row does not count, nor do deleted ones, whose names are free again.
    auto taken = [&](std::string const& candidate) -> std::optional<bool> {
        auto rows
            = server.exec("SELECT 1 FROM patient WHERE nombre = $1 AND NOT deleted AND guid <> $2::uuid",
                { candidate, guid });
        if (!rows)
            return std::nullopt;
        return !rows->empty();
    };
    auto first = taken(name);
    if (!first)
        return std::nullopt;
    renamed = *first;
    if (!*first)
        return name;
    // With "Ana" held on the server, "Ana (2)" by another patient here and "Ana (3)" by nobody,
    // the result is "Ana (3)". Local names are tested first: that costs no round trip, and the new
    // name is later written into this tablet's User table, where it must not meet another
    // patient's.
    for (int n = 2;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        if (localNames.count(candidate))
            continue;
        auto t = taken(candidate);
        if (!t)
            return std::nullopt;
        if (!*t)
            return candidate;
    }
}

} // namespace

// Returns Done only once the rows are on the server and marked here. A refusal before the commit
// goes through failed, which undoes the server's part, and nothing has been marked on the tablet
// by then.
ClinicSync::Result ClinicSync::push(Session& session)
{
    Result result;
    auto& db = session.local;
    auto& server = session.server;
    std::vector<PatientRow> patients;
    std::vector<LocalRow> sessions;
    std::vector<LocalRow> runs;
    std::vector<std::pair<std::string, std::string>> deletions;
    // The affected arm per patient: local id, the patient's global id, the change's time as
    // the revision, and the arm (none for automatic).
    std::vector<LocalRow> affectedArms;
    // The names of all patients here, not just of those to be pushed, so that freeName can avoid
    // them.
    std::map<int, std::string> localNameOf;
    std::string tablet;
    try {
        // One snapshot of what is to be pushed.
        SQLite::Transaction snapshot(db, SQLite::TransactionBehavior::DEFERRED);
        tablet = db.execAndGet("SELECT name FROM SyncTablet").getString();
        SQLite::Statement names(db, "SELECT idUser, nombre FROM User");
        while (names.executeStep())
            localNameOf[names.getColumn(0).getInt()] = textOf(names.getColumn(1));
        // IS NOT 1 takes in NULL as well as 0. The join supplies the global id, so a patient
        // without a SyncRow is not sent, and coalesce sends a missing activo as 1.
        SQLite::Statement p(db,
            "SELECT u.idUser, r.guid, r.tablet, r.rev, r.editedAt, u.nombre, u.fechaNacimiento, u.sexo, "
            "u.fecha, "
            "u.patologia, u.observaciones, coalesce(u.activo, 1) FROM User u JOIN SyncRow r ON r.kind = "
            "'User' AND "
            "r.localId = u.idUser WHERE u.actualizado IS NOT 1 ORDER BY u.idUser");
        while (p.executeStep()) {
            PatientRow row { p.getColumn(0).getInt(), p.getColumn(1).getString(), p.getColumn(2).getString(),
                p.getColumn(3).getInt64(), p.getColumn(4).getInt64(), {} };
            for (int c = 5; c <= 11; ++c)
                row.fields.push_back(valueOf(p.getColumn(c)));
            patients.push_back(std::move(row));
        }
        SQLite::Statement s(db,
            "SELECT s.idSesion, r.guid, r.rev, p.guid, r.tablet, s.listaDeJuegos, s.brazo, s.observaciones, "
            "s.finalizado, s.fecha FROM Sesion s JOIN SyncRow r ON r.kind = 'Sesion' AND r.localId = "
            "s.idSesion "
            "JOIN SyncRow p ON p.kind = 'User' AND p.localId = s.idUser WHERE s.actualizado IS NOT 1 "
            "ORDER BY s.idSesion");
        while (s.executeStep()) {
            LocalRow row { s.getColumn(0).getInt64(), s.getColumn(1).getString(), s.getColumn(2).getInt64(),
                {}, {}, {} };
            for (int c = 3; c <= 9; ++c)
                row.values.push_back(valueOf(s.getColumn(c)));
            sessions.push_back(std::move(row));
        }
        SQLite::Statement e(db,
            "SELECT e.rowid, r.guid, r.rev, s.guid, r.tablet, e.idEjercicio, e.resultados FROM Ejercicio e "
            "JOIN SyncRow r ON r.kind = 'Ejercicio' AND r.localId = e.rowid JOIN SyncRow s ON s.kind = "
            "'Sesion' "
            "AND s.localId = e.idSesion WHERE e.actualizado IS NOT 1 ORDER BY e.rowid");
        while (e.executeStep()) {
            LocalRow row { e.getColumn(0).getInt64(), e.getColumn(1).getString(), e.getColumn(2).getInt64(),
                {}, {}, {} };
            for (int c = 3; c <= 6; ++c)
                row.values.push_back(valueOf(e.getColumn(c)));
            // Packed inside the snapshot, so the touch log belongs to the same state as its run.
            row.extras = RunExtras::pack(db, row.localId);
            if (e.getColumn(5).getInt() == graphomotor)
                row.captures = capturesOf(textOf(e.getColumn(6)));
            runs.push_back(std::move(row));
        }
        // The LEFT JOIN keeps a change back to automatic: the patient then has no
        // PatientAffectedArm row, brazo comes out NULL, and that is what is sent.
        SQLite::Statement settings(db,
            "SELECT s.idUser, r.guid, s.editedAt, a.brazo FROM SyncSetting s JOIN SyncRow r ON r.kind = "
            "'User' AND "
            "r.localId = s.idUser LEFT JOIN PatientAffectedArm a ON a.idUser = s.idUser WHERE s.key = "
            "'affectedArm' "
            "AND s.pushed = 0");
        while (settings.executeStep())
            affectedArms.push_back({ settings.getColumn(0).getInt64(), settings.getColumn(1).getString(),
                settings.getColumn(2).getInt64(), { valueOf(settings.getColumn(3)) }, {}, {} });
        SQLite::Statement d(db, "SELECT kind, guid FROM SyncDeleted");
        while (d.executeStep())
            deletions.emplace_back(d.getColumn(0).getString(), d.getColumn(1).getString());
        snapshot.commit();
    } catch (std::exception const& e) {
        result.outcome = Outcome::LocalDatabase;
        result.message = std::string("the tablet's rows cannot be read for the sync: ") + e.what();
        return result;
    }

    auto failed = [&](char const* what) {
        result.outcome = server.failure().kind == Platform::ServerConnection::FailureKind::Dropped
            ? Outcome::Dropped
            : Outcome::Failed;
        result.message = std::string("the clinic server refused ") + what + ": " + server.failure().message;
        server.rollback();
        return result;
    };

    step("push:begin");
    if (!server.begin())
        return failed("a transaction");
    // Pushes take turns, so that change numbers are committed in the order they are taken
    // and a pull that has seen one change has seen every earlier one.
    if (!server.exec("SELECT pg_advisory_xact_lock(5263001)"))
        return failed("the sync lock");

    // What the server now calls each pushed patient, when that is not the local name.
    std::vector<std::pair<int, std::string>> renames;
    std::set<std::string> localNames;
    for (auto const& [id, name] : localNameOf)
        localNames.insert(name);
    // A patient is new to the server, deleted there, stored there already as sent, older than the
    // server's version or newer. After the commit those not written are marked as well, unless
    // edited meanwhile: for them the server's version counts, and the mark is what lets the pull
    // overwrite the local row.
    for (auto const& p : patients) {
        auto const& nombre = p.fields[0].value_or("");
        // FOR UPDATE holds the row until the transaction ends, so the edit time compared below is
        // still the stored one when the update comes.
        auto stored = server.exec(
            "SELECT nombre, edited_at, edited_by, deleted FROM patient WHERE guid = $1::uuid FOR UPDATE",
            { p.guid });
        if (!stored)
            return failed("a patient");
        std::vector<Value> fields = p.fields;
        auto historyOf
            = [&](std::vector<Value> const& f, std::string const& editedAt, std::string const& editedBy) {
                  std::vector<Value> v { p.guid };
                  v.insert(v.end(), f.begin(), f.end());
                  v.push_back(editedAt);
                  v.push_back(editedBy);
                  return server.exec(
                      "INSERT INTO patient_history (guid, nombre, fecha_nacimiento, sexo, fecha, patologia, "
                      "observaciones, activo, edited_at, edited_by) VALUES ($1::uuid, $2, $3, $4::integer, "
                      "$5, $6, $7, $8::integer, $9::bigint, $10)",
                      v);
              };
        // The patient's own name is taken out of the local set, as no other patient holds it here.
        // The notice of a new name is written in the same transaction, so it exists only if the
        // rename does. Names given to earlier patients of this push need no noting: freeName asks
        // the server, which sees them within the transaction.
        auto nameFor = [&](std::optional<std::string>& name) {
            bool renamed = false;
            std::set<std::string> others = localNames;
            others.erase(nombre);
            name = freeName(server, nombre, p.guid, others, renamed);
            if (name && renamed) {
                auto holder = server.exec(
                    "SELECT guid::text FROM patient WHERE nombre = $1 AND NOT deleted AND guid <> $2::uuid",
                    { nombre, p.guid });
                if (!holder || holder->empty()
                    || !server.exec(
                        "INSERT INTO name_notice (first_patient, second_patient, first_name, second_name, "
                        "change) VALUES ($1::uuid, $2::uuid, $3, $4, nextval('marevo_change'))",
                        { holder->at(0).at(0), p.guid, nombre, *name }))
                    name.reset();
            }
            return name.has_value();
        };
        std::string editedAt = std::to_string(p.editedAt);
        if (stored->empty()) {
            std::optional<std::string> name;
            if (!nameFor(name))
                return failed("a patient's name");
            fields[0] = *name;
            std::vector<Value> v { p.guid, p.tablet };
            v.insert(v.end(), fields.begin(), fields.end());
            v.push_back(editedAt);
            v.push_back(tablet);
            if (!server.exec(
                    "INSERT INTO patient (guid, tablet, nombre, fecha_nacimiento, sexo, fecha, patologia, "
                    "observaciones, activo, edited_at, edited_by, change) VALUES ($1::uuid, $2, $3, $4, "
                    "$5::integer, $6, $7, $8, $9::integer, $10::bigint, $11, nextval('marevo_change'))",
                    v))
                return failed("a new patient");
            if (*name != nombre)
                renames.emplace_back(p.idUser, *name);
            ++result.pushed.patients;
            continue;
        }
        auto const& row = stored->at(0);
        if (row[3].value_or("f") == "t")
            continue; // Deleted on another tablet; the pull deletes it here too.
        int64_t serverEditedAt = std::stoll(row[1].value_or("0"));
        std::string serverEditedBy = row[2].value_or("");
        // The later edit wins, and on equal times the tablet name that sorts higher: an edit at
        // 1000 by "B" beats one at 1000 by "A". The winner is the same whichever tablet pushes
        // first.
        bool later = p.editedAt > serverEditedAt || (p.editedAt == serverEditedAt && tablet > serverEditedBy);
        // The server already has this very edit, as after a push that was committed but not marked
        // here. Its name may have been changed at that time, so the rename is noted again for the
        // local row.
        bool same = p.editedAt == serverEditedAt && tablet == serverEditedBy;
        if (same) {
            if (row[0] && *row[0] != nombre)
                renames.emplace_back(p.idUser, *row[0]);
            continue;
        }
        if (!later) {
            // An earlier edit than the server's: kept in the history, and the server's
            // version comes back with the pull.
            if (!historyOf(fields, editedAt, tablet))
                return failed("a patient's history");
            continue;
        }
        // Must come before the UPDATE, which overwrites the version being saved.
        if (!server.exec(
                "INSERT INTO patient_history (guid, nombre, fecha_nacimiento, sexo, fecha, patologia, "
                "observaciones, activo, edited_at, edited_by) SELECT guid, nombre, fecha_nacimiento, sexo, "
                "fecha, patologia, observaciones, activo, edited_at, edited_by FROM patient WHERE guid = "
                "$1::uuid",
                { p.guid }))
            return failed("a patient's history");
        std::optional<std::string> name;
        if (!nameFor(name))
            return failed("a patient's name");
        fields[0] = *name;
        std::vector<Value> v { p.guid };
        v.insert(v.end(), fields.begin(), fields.end());
        v.push_back(editedAt);
        v.push_back(tablet);
        // The edit takes a new change number; without one, tablets that ask only for numbers above
        // their last would not see it.
        if (!server.exec(
                "UPDATE patient SET nombre = $2, fecha_nacimiento = $3, sexo = $4::integer, fecha = $5, "
                "patologia = $6, observaciones = $7, activo = $8::integer, edited_at = $9::bigint, edited_by "
                "= $10, change = nextval('marevo_change') WHERE guid = $1::uuid",
                v))
            return failed("a patient's edit");
        if (*name != nombre)
            renames.emplace_back(p.idUser, *name);
        ++result.pushed.patients;
    }
    step("push:patients");

    // Sessions and runs go in batches, one statement each, so that a push of months of
    // sessions holds the sync lock for a few round trips rather than one per row.
    auto column = [](auto const& rows, auto&& valueOf) {
        // Turns the rows' values into one array per column. unnest puts the arrays together again
        // by position, so they must all come from the same batch in the same order, with a null
        // where a row has no value.
        std::vector<Value> values;
        values.reserve(rows.size());
        for (auto const& r : rows)
            values.push_back(valueOf(r));
        return Platform::ServerConnection::arrayParameter(values);
    };
    // 1200 sessions go as 500, 500 and 200; min keeps the last batch within the vector.
    for (size_t from = 0; from < sessions.size(); from += batchSize) {
        std::vector<LocalRow> batch(
            sessions.begin() + from, sessions.begin() + std::min(sessions.size(), from + batchSize));
        std::vector<Value> v { column(batch, [](LocalRow const& r) -> Value { return r.guid; }) };
        for (int c = 0; c < 7; ++c)
            v.push_back(column(batch, [c](LocalRow const& r) { return r.values[c]; }));
        // A session already there is updated only if it is not deleted and one of its five columns
        // differs; IS DISTINCT FROM treats two nulls as equal. Without this test a session sent
        // twice would get a new change number, and tablets would pull it again for nothing. Its
        // patient and tablet stay as first stored.
        if (!server.exec(
                "INSERT INTO session (guid, patient, tablet, lista_de_juegos, brazo, observaciones, "
                "finalizado, fecha, change) SELECT g, p, t, l, b, o, f, d, nextval('marevo_change') FROM "
                "unnest($1::uuid[], $2::uuid[], $3::text[], $4::text[], $5::text[], $6::text[], $7::text[], "
                "$8::text[]) AS s(g, p, t, l, b, o, f, d) ON CONFLICT (guid) DO UPDATE SET lista_de_juegos = "
                "EXCLUDED.lista_de_juegos, brazo = EXCLUDED.brazo, observaciones = EXCLUDED.observaciones, "
                "finalizado = EXCLUDED.finalizado, fecha = EXCLUDED.fecha, change = EXCLUDED.change WHERE "
                "NOT "
                "session.deleted AND (session.lista_de_juegos, session.brazo, session.observaciones, "
                "session.finalizado, session.fecha) IS DISTINCT FROM (EXCLUDED.lista_de_juegos, "
                "EXCLUDED.brazo, EXCLUDED.observaciones, EXCLUDED.finalizado, EXCLUDED.fecha)",
                v))
            return failed("the sessions");
        result.pushed.sessions += static_cast<int>(batch.size());
    }
    step("push:sessions");

    for (size_t from = 0; from < runs.size(); from += batchSize) {
        std::vector<LocalRow> batch(
            runs.begin() + from, runs.begin() + std::min(runs.size(), from + batchSize));
        std::vector<Value> v { column(batch, [](LocalRow const& r) -> Value { return r.guid; }) };
        for (int c = 0; c < 4; ++c)
            v.push_back(column(batch, [c](LocalRow const& r) { return r.values[c]; }));
        v.push_back(column(batch, [](LocalRow const& r) {
            return r.extras.empty() ? Value {}
                                    : Value { Platform::ServerConnection::byteaParameter(r.extras) };
        }));
        // A run does not change once it is stored, so a repeated one is passed over and the first
        // version stays.
        if (!server.exec(
                "INSERT INTO run (guid, session, tablet, id_ejercicio, resultados, extras, change) SELECT g, "
                "s, t, i, r, x, nextval('marevo_change') FROM unnest($1::uuid[], $2::uuid[], $3::text[], "
                "$4::integer[], $5::text[], $6::bytea[]) AS u(g, s, t, i, r, x) ON CONFLICT (guid) DO "
                "NOTHING",
                v))
            return failed("the runs");
        // Comes after the batch's INSERT, so each drawing finds its run on the server. A name
        // already stored for the run is left alone.
        for (auto const& r : batch) {
            for (auto const& [name, bytes] : r.captures) {
                if (!server.exec(
                        "INSERT INTO capture (run, name, bytes, change) VALUES ($1::uuid, $2, $3::bytea, "
                        "nextval('marevo_change')) ON CONFLICT (run, name) DO NOTHING",
                        { r.guid, name, Platform::ServerConnection::byteaParameter(bytes) }))
                    return failed("a drawing");
                ++result.pushed.captures;
            }
        }
        result.pushed.runs += static_cast<int>(batch.size());
    }
    step("push:runs");

    // For an arm, rev holds the time of the change. The server's value is replaced only by a
    // strictly later one; on equal times it stays, and the pull then takes the server's.
    for (auto const& a : affectedArms) {
        if (!server.exec(
                "INSERT INTO patient_setting (patient, key, value, edited_at, change) VALUES ($1::uuid, "
                "'affectedArm', $2, $3::bigint, nextval('marevo_change')) ON CONFLICT (patient, key) DO "
                "UPDATE "
                "SET value = EXCLUDED.value, edited_at = EXCLUDED.edited_at, change = EXCLUDED.change WHERE "
                "patient_setting.edited_at < EXCLUDED.edited_at",
                { a.guid, a.values[0], std::to_string(a.rev) }))
            return failed("a patient's setting");
    }
    step("push:settings");

    // Rows are marked deleted and not removed, so that other tablets find the deletion under its
    // new change number. NOT deleted preserves the number of a deletion made before; a guid the
    // server does not know matches nothing and is no error.
    for (auto const& [kind, guid] : deletions) {
        char const* table = kind == "User" ? "patient" : kind == "Sesion" ? "session" : "run";
        if (!server.exec(std::string("UPDATE ") + table
                    + " SET deleted = true, change = nextval('marevo_change') WHERE guid = $1::uuid AND NOT "
                      "deleted",
                { guid }))
            return failed("a deletion");
        ++result.pushed.deletions;
    }
    step("push:commit");
    // A connection lost during the commit leaves it open whether the server kept the rows. Either
    // way the next push sends them again, and the tests on guid, edit time and deleted above
    // absorb what is already there.
    if (!server.commit())
        return failed("the push");
    step("push:committed");

    // The server holds every pushed row now. A row edited meanwhile on this tablet keeps
    // its mark, so its edit goes with the next sync.
    try {
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        SyncSchema::setApplying(db, true);
        // A row read at revision 4 and edited during the round trips has a higher one by now: the
        // subquery no longer equals ?2, nothing is updated, and the row is pushed next time.
        SQLite::Statement markPatient(db,
            "UPDATE User SET actualizado = 1 WHERE idUser = ?1 AND (SELECT rev FROM SyncRow WHERE kind = "
            "'User' AND "
            "localId = ?1) = ?2");
        for (auto const& p : patients) {
            markPatient.reset();
            markPatient.bind(1, p.idUser);
            markPatient.bind(2, static_cast<int64_t>(p.rev));
            markPatient.exec();
        }
        SQLite::Statement rename(db, "UPDATE User SET nombre = ? WHERE idUser = ?");
        for (auto const& [idUser, name] : renames) {
            rename.reset();
            rename.bind(1, name);
            rename.bind(2, idUser);
            rename.exec();
            ++result.renamed;
            Platform::Log::line("ClinicSync: patient " + std::to_string(idUser) + " is now \"" + name
                + "\": another tablet gave the same name first");
        }
        SQLite::Statement markSession(db,
            "UPDATE Sesion SET actualizado = 1 WHERE idSesion = ?1 AND (SELECT rev FROM SyncRow WHERE kind = "
            "'Sesion' "
            "AND localId = ?1) = ?2");
        for (auto const& s : sessions) {
            markSession.reset();
            markSession.bind(1, static_cast<int64_t>(s.localId));
            markSession.bind(2, static_cast<int64_t>(s.rev));
            markSession.exec();
        }
        SQLite::Statement markRun(db,
            "UPDATE Ejercicio SET actualizado = 1 WHERE rowid = ?1 AND (SELECT rev FROM SyncRow WHERE kind = "
            "'Ejercicio' AND localId = ?1) = ?2");
        for (auto const& r : runs) {
            markRun.reset();
            markRun.bind(1, static_cast<int64_t>(r.localId));
            markRun.bind(2, static_cast<int64_t>(r.rev));
            markRun.exec();
        }
        // Here the time of the change does the work of the revision: an arm set again in the
        // meantime has another editedAt and stays unpushed.
        SQLite::Statement markSetting(db,
            "UPDATE SyncSetting SET pushed = 1 WHERE idUser = ? AND key = 'affectedArm' AND editedAt = ?");
        for (auto const& a : affectedArms) {
            markSetting.reset();
            markSetting.bind(1, static_cast<int64_t>(a.localId));
            markSetting.bind(2, static_cast<int64_t>(a.rev));
            markSetting.exec();
        }
        SQLite::Statement forget(db, "DELETE FROM SyncDeleted WHERE guid = ?");
        // Only the deletions read in the snapshot are forgotten; one made since stays for the next
        // sync.
        for (auto const& d : deletions) {
            forget.reset();
            forget.bind(1, d.second);
            forget.exec();
        }
        SyncSchema::setApplying(db, false);
        transaction.commit();
    } catch (std::exception const& e) {
        std::string what = e.what();
        // The server has committed, so there is nothing to roll back there. SQLite reports a full
        // disk as "database or disk is full", hence the word looked for.
        result.outcome = what.find("full") != std::string::npos ? Outcome::DiskFull : Outcome::LocalDatabase;
        result.message = "the server has this tablet's rows, but the tablet cannot note it: " + what;
        return result;
    }
    step("push:marked");
    result.outcome = Outcome::Done;
    return result;
}
