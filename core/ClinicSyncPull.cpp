/*
 * Brings in what the server has numbered above the last change stored here. Patients, sessions,
 * runs with their drawings, settings and rename notices are read in that order, parents before
 * children, within one server transaction that ends in a rollback because nothing is written
 * there. Rows are matched by global id, and a local edit that is not pushed yet is kept. Two
 * numbers run through all the steps, the highest change seen and the lowest that has to wait; the
 * last local transaction stores the smaller, so an interrupted pull starts again from the old
 * position.
 */
#include "core/ClinicSync.h"
#include "core/ClinicSyncSession.h"
#include "core/RunExtras.h"
#include "core/StatementCache.h"
#include "core/SyncSchema.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"
#include "platform/services/ServerConnection.h"
#include "platform/services/Text.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sqlite3.h>

namespace {

using Rows = Platform::ServerConnection::Rows;
using Value = Platform::ServerConnection::Value;

// Pulled in pages, so that a fresh tablet's first pull of a whole clinic stays small.
constexpr int pageSize = 500;
// Runs carry their touch logs, so they come in smaller pages.
constexpr int runPageSize = 100;
constexpr int graphomotor = 4;
// Counted from 0 in a results string split at ';', so the paths stand in fields 13 to 16.
// ClinicSyncPush.cpp picks the drawings to send by the same numbers, and both must change
// together.
constexpr int firstCapturePath = 13;
constexpr int capturePaths = 4;

// Thrown when a drawing cannot be stored. The handler at the end of pull tells a full disk by
// words in the message, so the text "cannot be written" decides the outcome and is not mere
// wording.
struct PullFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The row this tablet holds for a global id, or nothing when it has none. The statement is left
// standing on the row it found; within a page, resetAll lets go of it before the commit.
std::optional<int64_t> localIdOf(StatementCache& cache, char const* kind, std::string const& guid)
{
    auto& find = cache.get("SELECT localId FROM SyncRow WHERE kind = ? AND guid = ?");
    find.bind(1, kind);
    find.bind(2, guid);
    if (!find.executeStep())
        return std::nullopt;
    return find.getColumn(0).getInt64();
}

void bindValue(SQLite::Statement& statement, int at, Value const& value)
{
    if (value)
        statement.bind(at, *value);
    else
        statement.bind(at);
}

// The server's values arrive as text, so a number is parsed before it is bound. Text that is no
// number makes stoll throw, and as that is no SQLite exception it passes the handler around each
// patient and ends the whole pull.
void bindInt(SQLite::Statement& statement, int at, Value const& value)
{
    if (value)
        statement.bind(at, static_cast<int64_t>(std::stoll(*value)));
    else
        statement.bind(at);
}

// Ties a local row to its global id, so that localIdOf finds it from then on. The revision is
// written as 1 whatever it was before, and the tablet is the one the server names. Sessions and
// runs pass 0 as the edit time, because push and pull read that time for patients only.
void noteRow(StatementCache& cache, char const* kind, int64_t localId, std::string const& guid,
    std::string const& tablet, int64_t editedAt)
{
    auto& note = cache.get("INSERT OR REPLACE INTO SyncRow(kind, localId, guid, tablet, rev, editedAt) "
                           "VALUES (?, ?, ?, ?, 1, ?)");
    note.bind(1, kind);
    note.bind(2, static_cast<int64_t>(localId));
    note.bind(3, guid);
    note.bind(4, tablet);
    note.bind(5, static_cast<int64_t>(editedAt));
    note.exec();
}

// A name the server gives a picture: a plain file name, never a path.
bool plainFileName(std::string const& name)
{
    // The name is joined to the data folder and must not lead out of it: "../a.png" fails on the
    // slash, ".." on its leading dot.
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos
        && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && name[0] != '.';
}

// A file that cannot be opened gives an empty string, just as an empty file does, so the callers
// ask first whether it exists.
std::string readWhole(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// Returns Done only when the last page is applied and the new position is stored. On any other
// end, the pages already committed stay, and the next pull recognises their rows.
ClinicSync::Result ClinicSync::pull(Session& session)
{
    Result result;
    auto& db = session.local;
    auto& server = session.server;
    StatementCache cache(db);
    std::string const folder = session.options.dataFolder;

    auto failed = [&](char const* what) {
        result.outcome = server.failure().kind == Platform::ServerConnection::FailureKind::Dropped
            ? Outcome::Dropped
            : Outcome::Failed;
        result.message = std::string("the clinic server refused ") + what + ": " + server.failure().message;
        server.rollback();
        return result;
    };
    // Each page is applied in a local transaction of its own, held only while the rows
    // go in, never across a round trip to the server: a run saved on this tablet while a
    // whole clinic is pulled waits a moment, not for the sync. A pull cut short is run
    // again from the last change it finished; every row is found by its global id.
    auto locally = [&](auto&& apply) {
        // IMMEDIATE takes the write lock at the start, so a page does not begin as a reader and
        // fail at its first write because of another writer. If apply throws, the transaction's
        // destructor rolls the page back.
        SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
        SyncSchema::setApplying(db, true);
        apply();
        // A SELECT still standing on a row would keep its read open beyond the commit, so the
        // cached statements are reset before it.
        cache.resetAll();
        SyncSchema::setApplying(db, false);
        transaction.commit();
    };

    step("pull:begin");
    if (!server.begin(true))
        return failed("a transaction");
    try {
        int64_t since = 0;
        {
            auto& last = cache.get("SELECT value FROM SyncState WHERE key = 'lastChange'");
            if (last.executeStep() && !last.getColumn(0).isNull())
                since = std::stoll(last.getColumn(0).getString());
        }
        int64_t seen = since;
        // The change before the first row that could not be applied yet: the next sync
        // pulls again from there.
        int64_t keep = std::numeric_limits<int64_t>::max();
        auto waitFor = [&](int64_t change) { keep = std::min(keep, change - 1); };
        // Which of the parents that a page's rows lack here are on the server: their
        // rows wait for a later sync rather than being passed over.
        auto pendingParents
            = [&](char const* table,
                  std::vector<std::string> const& guids) -> std::optional<std::set<std::string>> {
            // Returning nothing means that the server failed; an empty set means that none of the
            // missing parents is there undeleted. A row whose parent is neither here nor in the
            // set is passed over.
            std::set<std::string> pending;
            if (guids.empty())
                return pending;
            // Builds a PostgreSQL array literal such as {guid1,guid2}, sent as one parameter.
            // Uuids hold no commas, quotes or braces and need no quoting. A guid listed twice, for
            // two sessions of one patient, makes no difference to ANY.
            std::string list = "{";
            for (auto const& g : guids)
                list += (list.size() > 1 ? "," : "") + g;
            list += "}";
            auto rows = server.exec(std::string("SELECT guid::text FROM ") + table
                    + " WHERE guid = ANY($1::uuid[]) AND NOT deleted",
                { list });
            if (!rows)
                return std::nullopt;
            for (auto const& r : *rows)
                pending.insert(*r[0]);
            return pending;
        };
        // Pages go by change number, not by offset: each starts after the last change of the one
        // before. This relies on no two rows of a table sharing a number, which the push ensures
        // by calling nextval for each row it writes.
        auto page = [&](std::string const& sql, int64_t after, int size) {
            return server.exec(sql + " AND change > $1::bigint ORDER BY change LIMIT " + std::to_string(size),
                { std::to_string(after) });
        };

        for (int64_t after = since;;) {
            auto rows = page("SELECT guid::text, tablet, nombre, fecha_nacimiento, sexo, fecha, patologia, "
                             "observaciones, activo, edited_at, deleted, change FROM patient WHERE true",
                after, pageSize);
            if (!rows)
                return failed("the patients");
            locally([&] {
                for (auto const& r : *rows) {
                    std::string guid = *r[0];
                    after = std::stoll(*r[11]);
                    seen = std::max(seen, after);
                    auto local = localIdOf(cache, "User", guid);
                    // A deletion is applied without a look at actualizado, so it also wins over an
                    // edit made here that was not pushed. A patient unknown here needs no work.
                    if (r[10].value_or("f") == "t") {
                        if (local) {
                            deletePatient(db, *local);
                            ++result.pulled.deletions;
                        }
                        continue;
                    }
                    if (local) {
                        auto& unchanged = cache.get("SELECT u.actualizado IS 1, r.editedAt FROM User u JOIN "
                                                    "SyncRow r ON r.kind = 'User' AND "
                                                    "r.localId = u.idUser WHERE u.idUser = ?");
                        unchanged.bind(1, static_cast<int64_t>(*local));
                        // A patient edited here since the push keeps this tablet's edit; it
                        // goes to the server with the next sync, where the later edit wins.
                        if (!unchanged.executeStep() || !unchanged.getColumn(0).getInt())
                            continue;
                        // This tablet's own version, back from the server as it was pushed.
                        if (unchanged.getColumn(1).getInt64() == std::stoll(*r[9]))
                            continue;
                    }
                    try {
                        auto& write = cache.get(local
                                ? "UPDATE User SET nombre = ?, fechaNacimiento = ?, sexo = ?, fecha = ?, "
                                  "patologia = "
                                  "?, observaciones = ?, activo = ?, actualizado = 1 WHERE idUser = ?"
                                : "INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, "
                                  "observaciones, "
                                  "activo, actualizado) VALUES (?, ?, ?, ?, ?, ?, ?, 1)");
                        // r[2] to r[8] are the seven values in the order both statements list
                        // them. Places 2 and 6 are sexo and activo, bound as numbers: r[4], for
                        // instance, goes to parameter 3.
                        for (int c = 0; c < 7; ++c)
                            c == 2 || c == 6 ? bindInt(write, c + 1, r[2 + c])
                                             : bindValue(write, c + 1, r[2 + c]);
                        if (local)
                            write.bind(8, static_cast<int64_t>(*local));
                        write.exec();
                        // Read before noteRow, whose own INSERT could change the last rowid.
                        int64_t const idUser = local ? *local : db.getLastInsertRowid();
                        noteRow(cache, "User", idUser, guid, *r[1], std::stoll(*r[9]));
                        // A patient deleted on another tablet waits in Recently deleted from
                        // the moment of that edit, as it does there; one restored is listed.
                        bool const inactive = r[8] && std::stoll(*r[8]) == 0;
                        auto& deleted = cache.get(inactive
                                ? "INSERT OR IGNORE INTO PatientDeleted(idUser, deletedAt) VALUES (?, ?)"
                                : "DELETE FROM PatientDeleted WHERE idUser = ?");
                        deleted.bind(1, idUser);
                        if (inactive)
                            deleted.bind(2, static_cast<int64_t>(std::stoll(*r[9])));
                        deleted.exec();
                        ++result.pulled.patients;
                    } catch (SQLite::Exception const& e) {
                        // The low byte is SQLite's primary code: a unique violation, extended code
                        // 2067, gives 2067 & 0xff = 19, which is SQLITE_CONSTRAINT. Only the
                        // failed statement is undone, so the page's other patients are still
                        // stored. A new patient that fails here does not reach noteRow, so its
                        // sessions find no patient and wait as well.
                        if ((e.getErrorCode() & 0xff) != SQLITE_CONSTRAINT)
                            throw;
                        // A patient made here meanwhile holds the name; the next sync renames
                        // one of the two and brings this one.
                        Platform::Log::line("ClinicSync: patient \"" + r[2].value_or("")
                            + "\" waits for the next sync: a patient of this tablet holds the name");
                        waitFor(after);
                    }
                }
            });
            // A short page is the last one. If exactly 500 rows were left, one more query is made,
            // and its empty page ends the loop.
            if (static_cast<int>(rows->size()) < pageSize)
                break;
        }
        step("pull:patients");

        for (int64_t after = since;;) {
            auto rows
                = page("SELECT guid::text, patient::text, tablet, lista_de_juegos, brazo, observaciones, "
                       "finalizado, fecha, deleted, change FROM session WHERE true",
                    after, pageSize);
            if (!rows)
                return failed("the sessions");
            // Missing parents are looked up before the local transaction opens, since the question
            // goes to the server. Deleted sessions are left out, as they need no patient.
            std::vector<std::string> missing;
            for (auto const& r : *rows) {
                if (r[8].value_or("f") != "t" && !localIdOf(cache, "User", *r[1]))
                    missing.push_back(*r[1]);
            }
            auto pending = pendingParents("patient", missing);
            if (!pending)
                return failed("the sessions' patients");
            locally([&] {
                for (auto const& r : *rows) {
                    std::string guid = *r[0];
                    after = std::stoll(*r[9]);
                    seen = std::max(seen, after);
                    auto local = localIdOf(cache, "Sesion", guid);
                    if (r[8].value_or("f") == "t") {
                        if (local) {
                            deleteSession(db, *local);
                            ++result.pulled.deletions;
                        }
                        continue;
                    }
                    auto patient = localIdOf(cache, "User", *r[1]);
                    if (!patient) {
                        if (pending->count(*r[1]))
                            waitFor(after);
                        continue;
                    }
                    if (local) {
                        // A session carries no edit time, so actualizado decides: one changed here
                        // since the push does not match and stays for the next push. IS NOT
                        // compares NULLs as values, so a session that comes back unchanged, such
                        // as one this tablet has just pushed, updates no row and is not counted.
                        auto& update = cache.get(
                            "UPDATE Sesion SET listaDeJuegos = ?1, brazo = ?2, observaciones = ?3, "
                            "finalizado = ?4, "
                            "fecha = ?5, actualizado = 1 WHERE idSesion = ?6 AND actualizado IS 1 AND "
                            "(listaDeJuegos, "
                            "brazo, observaciones, finalizado, fecha) IS NOT (?1, ?2, ?3, ?4, ?5)");
                        for (int c = 0; c < 5; ++c)
                            bindValue(update, c + 1, r[3 + c]);
                        update.bind(6, static_cast<int64_t>(*local));
                        if (!update.exec())
                            continue;
                    } else {
                        // Stored with actualizado 1, because the push picks up rows where it is
                        // anything else and would send the session straight back.
                        auto& insert = cache.get("INSERT INTO Sesion (idUser, listaDeJuegos, brazo, pathCSV, "
                                                 "observaciones, finalizado, "
                                                 "fecha, actualizado) VALUES (?, ?, ?, NULL, ?, ?, ?, 1)");
                        insert.bind(1, static_cast<int64_t>(*patient));
                        for (int c = 0; c < 5; ++c)
                            bindValue(insert, c + 2, r[3 + c]);
                        insert.exec();
                        noteRow(cache, "Sesion", db.getLastInsertRowid(), guid, *r[2], 0);
                    }
                    ++result.pulled.sessions;
                }
            });
            if (static_cast<int>(rows->size()) < pageSize)
                break;
        }
        step("pull:sessions");

        for (int64_t after = since;;) {
            auto rows
                = page("SELECT guid::text, session::text, tablet, id_ejercicio, resultados, extras, deleted, "
                       "change FROM run WHERE true",
                    after, runPageSize);
            if (!rows)
                return failed("the runs");
            std::vector<std::string> missing;
            // The drawings of the page's new runs, written into this tablet's data folder
            // before the runs that point at them are stored.
            std::map<std::string, std::map<std::string, std::string>> drawingPaths;
            for (auto const& r : *rows) {
                if (r[6].value_or("f") == "t" || localIdOf(cache, "Ejercicio", *r[0]))
                    continue;
                if (!localIdOf(cache, "Sesion", *r[1]))
                    missing.push_back(*r[1]);
                if (std::stoi(*r[3]) != graphomotor)
                    continue;
                // Asked for even when the run's session is still missing; the files then lie ready
                // for the sync that stores the run.
                auto captures
                    = server.exec("SELECT name, bytes FROM capture WHERE run = $1::uuid", { *r[0] });
                if (!captures)
                    return failed("the drawings");
                for (auto const& c : *captures) {
                    auto bytes = c[1] ? Platform::ServerConnection::byteaValue(*c[1]) : std::nullopt;
                    if (!c[0] || !plainFileName(*c[0]) || !bytes)
                        continue;
                    std::string path = folder + "/" + *c[0];
                    // The plain name is used if it is free or already holds these bytes. If
                    // another drawing has it, the start of the run's guid goes in front: a.png of
                    // a run beginning 3f2a91c4 becomes 3f2a91c4_a.png. A file with the same bytes
                    // is not written again, so a repeated pull reuses what an earlier one left.
                    if (std::filesystem::exists(path) && readWhole(path) != *bytes)
                        path = folder + "/" + r[0]->substr(0, 8) + "_" + *c[0];
                    if (!std::filesystem::exists(path) || readWhole(path) != *bytes) {
                        if (!Platform::AtomicFile::write(path, *bytes))
                            throw PullFailure("a drawing cannot be written into " + folder);
                    }
                    drawingPaths[*r[0]][*c[0]] = path;
                    ++result.pulled.captures;
                }
            }
            auto pending = pendingParents("session", missing);
            if (!pending)
                return failed("the runs' sessions");
            locally([&] {
                for (auto const& r : *rows) {
                    std::string guid = *r[0];
                    after = std::stoll(*r[7]);
                    seen = std::max(seen, after);
                    auto local = localIdOf(cache, "Ejercicio", guid);
                    if (r[6].value_or("f") == "t") {
                        if (local) {
                            deleteRun(db, *local);
                            ++result.pulled.deletions;
                        }
                        continue;
                    }
                    // The push inserts runs with ON CONFLICT DO NOTHING and does not alter a
                    // stored one, so a known run has nothing new to bring.
                    if (local)
                        continue;
                    auto sessionId = localIdOf(cache, "Sesion", *r[1]);
                    if (!sessionId) {
                        if (pending->count(*r[1]))
                            waitFor(after);
                        continue;
                    }
                    int idEjercicio = std::stoi(*r[3]);
                    std::string resultados = r[4].value_or("");
                    // The results string still names paths of the tablet that made the drawings.
                    // Each is cut to its file name, looked up among the files just stored and
                    // replaced: "/other/a.png" becomes the path of a.png in this data folder. A
                    // path whose drawing did not come keeps its old text, and the other fields are
                    // joined again unchanged.
                    if (auto drawings = drawingPaths.find(guid); drawings != drawingPaths.end()) {
                        auto fields = Platform::Text::split(resultados, ';');
                        for (int i = firstCapturePath;
                             i < firstCapturePath + capturePaths && i < static_cast<int>(fields.size());
                             ++i) {
                            auto name = std::filesystem::path(fields[i]).filename().string();
                            if (auto path = drawings->second.find(name);
                                !fields[i].empty() && path != drawings->second.end())
                                fields[i] = path->second;
                        }
                        std::string joined;
                        for (size_t i = 0; i < fields.size(); ++i)
                            joined += (i ? ";" : "") + fields[i];
                        resultados = joined;
                    }
                    auto& insert = cache.get("INSERT INTO Ejercicio (idEjercicio, idSesion, resultados, "
                                             "actualizado) VALUES (?, ?, ?, 1)");
                    insert.bind(1, idEjercicio);
                    insert.bind(2, static_cast<int64_t>(*sessionId));
                    insert.bind(3, resultados);
                    insert.exec();
                    int64_t rowid = db.getLastInsertRowid();
                    noteRow(cache, "Ejercicio", rowid, guid, *r[2], 0);
                    if (r[5]) {
                        auto extras = Platform::ServerConnection::byteaValue(*r[5]);
                        // The run is inserted by now, so a damaged log costs only the log; the run
                        // is kept and counted.
                        if (!extras || !RunExtras::unpack(db, rowid, *extras))
                            Platform::Log::line(
                                "ClinicSync: the touch log of run " + guid + " is damaged and was left out");
                    }
                    ++result.pulled.runs;
                }
            });
            if (static_cast<int>(rows->size()) < runPageSize)
                break;
        }
        step("pull:runs");

        auto settings
            = server.exec("SELECT patient::text, value, edited_at, change FROM patient_setting WHERE key = "
                          "'affectedArm' AND change > $1::bigint ORDER BY change",
                { std::to_string(since) });
        if (!settings)
            return failed("the patients' settings");
        locally([&] {
            for (auto const& r : *settings) {
                seen = std::max(seen, static_cast<int64_t>(std::stoll(*r[3])));
                auto patient = localIdOf(cache, "User", *r[0]);
                if (!patient)
                    continue;
                int64_t editedAt = std::stoll(*r[2]);
                auto& mine
                    = cache.get("SELECT editedAt FROM SyncSetting WHERE idUser = ? AND key = 'affectedArm'");
                mine.bind(1, static_cast<int64_t>(*patient));
                // A later change made here stays, and goes to the server with the next sync.
                if (mine.executeStep() && mine.getColumn(0).getInt64() > editedAt)
                    continue;
                // No value means the automatic arm, which is stored here as the absence of a row.
                if (r[1]) {
                    auto& put
                        = cache.get("INSERT OR REPLACE INTO PatientAffectedArm(idUser, brazo) VALUES (?, ?)");
                    put.bind(1, static_cast<int64_t>(*patient));
                    put.bind(2, *r[1]);
                    put.exec();
                } else {
                    auto& remove = cache.get("DELETE FROM PatientAffectedArm WHERE idUser = ?");
                    remove.bind(1, static_cast<int64_t>(*patient));
                    remove.exec();
                }
                // With pushed at 1 the push does not send back what was just pulled, and the
                // server's edit time is kept for the next comparison.
                auto& note = cache.get(
                    "INSERT OR REPLACE INTO SyncSetting(idUser, key, editedAt, pushed) VALUES (?, "
                    "'affectedArm', ?, 1)");
                note.bind(1, static_cast<int64_t>(*patient));
                note.bind(2, static_cast<int64_t>(editedAt));
                note.exec();
            }
        });

        auto notices
            = server.exec("SELECT id, first_name, second_name, change FROM name_notice WHERE change > "
                          "$1::bigint ORDER BY change",
                { std::to_string(since) });
        if (!notices)
            return failed("the rename notices");
        step("pull:commit");
        // The position is written last, together with the notices. Until this commits, lastChange
        // keeps its old value, and a pull that stops earlier asks for the same changes again.
        locally([&] {
            auto& notice = cache.get(
                "INSERT OR IGNORE INTO SyncNotice(serverId, firstName, secondName) VALUES (?, ?, ?)");
            for (auto const& n : *notices) {
                notice.reset();
                notice.bind(1, static_cast<int64_t>(std::stoll(*n[0])));
                bindValue(notice, 2, n[1]);
                bindValue(notice, 3, n[2]);
                notice.exec();
                seen = std::max(seen, static_cast<int64_t>(std::stoll(*n[3])));
            }
            auto& last = cache.get("INSERT OR REPLACE INTO SyncState(key, value) VALUES ('lastChange', ?)");
            // With seen at 120 and a session waiting at change 95, keep is 94 and 94 is stored;
            // the next pull asks for changes above 94 and meets the session again. With nothing
            // waiting, keep is still the largest int64 and seen is stored. If nothing came at all,
            // seen equals since and the position stays.
            last.bind(1, std::to_string(std::min(seen, keep)));
            last.exec();
        });
    } catch (std::exception const& e) {
        server.rollback();
        // SQLite's message for a full disk is "database or disk is full", and a PullFailure says
        // "cannot be written"; both count as DiskFull. Other errors, such as a number that does
        // not parse, become LocalDatabase.
        std::string what = e.what();
        bool full
            = what.find("full") != std::string::npos || what.find("cannot be written") != std::string::npos;
        result.outcome = full ? Outcome::DiskFull : Outcome::LocalDatabase;
        result.message
            = (full ? "the tablet's disk is full: " : "the tablet cannot store what it pulled: ") + what;
        return result;
    }
    server.rollback();
    step("pull:done");
    result.outcome = Outcome::Done;
    return result;
}
