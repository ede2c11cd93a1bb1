/*
 * Fills a tablet's database with made-up rows through SQL, nested as patients, sessions, runs and
 * touch events. Each level takes the row id of the insert above it as its parent key, so the
 * inserts must keep this order. The rows are stored with `actualizado` 0, and nothing is visible
 * to other connections until the final commit.
 */
#pragma once

#include "core/AccessBBDD.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <string>

namespace Testing {

// A tablet's history written straight into its file in one transaction, as the program
// would have stored it over months: patients, finished sessions, runs of the tapping test
// and, for each run, a touch log of the given number of events.
inline void seedClinic(std::string const& folder, std::string const& prefix, int patients, int sessionsEach,
    int runsEach, int touchEventsPerRun)
{
    {
        // The connection below opens with OPEN_READWRITE alone, which creates no file, so the
        // database has to exist by then. The inner block ends this object first.
        AccessBBDD made(folder);
    }
    SQLite::Database db(AccessBBDD::pathIn(folder), SQLite::OPEN_READWRITE, AccessBBDD::defaultBusyTimeoutMs);
    db.exec("CREATE TABLE IF NOT EXISTS TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, "
            "t REAL, "
            "pressure REAL, size REAL)");
    // Spares a disk commit for each row; if an insert throws, the destructor rolls everything
    // back.
    SQLite::Transaction transaction(db);
    SQLite::Statement patient(db,
        "INSERT INTO User (nombre, fechaNacimiento, sexo, fecha, patologia, observaciones, activo, "
        "actualizado) "
        "VALUES (?, '3/4/1961', 1, '01/02/2026 09:00', 'stroke', '', 1, 0)");
    SQLite::Statement session(db,
        "INSERT INTO Sesion (idUser, listaDeJuegos, brazo, observaciones, finalizado, fecha, actualizado) "
        "VALUES "
        "(?, '0;', ?, ' ', '1', '02/03/2026 10:15', 0)");
    SQLite::Statement run(
        db, "INSERT INTO Ejercicio (idEjercicio, idSesion, resultados, actualizado) VALUES (0, ?, ?, 0)");
    SQLite::Statement touch(
        db, "INSERT INTO TouchEvent (run, finger, phase, x, y, t) VALUES (?, ?, ?, ?, ?, ?)");
    for (int p = 0; p < patients; ++p) {
        // A statement that has run must be reset before it takes new values.
        patient.reset();
        patient.bind(1, prefix + " patient " + std::to_string(p));
        patient.exec();
        // Read at once, because the next insert replaces it.
        int64_t idUser = db.getLastInsertRowid();
        for (int s = 0; s < sessionsEach; ++s) {
            session.reset();
            session.bind(1, static_cast<int64_t>(idUser));
            // Sessions alternate: 0 gets "D", 1 gets "I", 2 gets "D".
            session.bind(2, s % 2 ? "I" : "D");
            session.exec();
            int64_t idSesion = db.getLastInsertRowid();
            for (int r = 0; r < runsEach; ++r) {
                run.reset();
                run.bind(1, static_cast<int64_t>(idSesion));
                run.bind(2, std::to_string(20 + r) + ";0.31;0.29;1;");
                run.exec();
                int64_t rowid = db.getLastInsertRowid();
                for (int e = 0; e < touchEventsPerRun; ++e) {
                    touch.reset();
                    touch.bind(1, static_cast<int64_t>(rowid));
                    touch.bind(2, e % 10);
                    // Fingers repeat every 10 events and phases every 3, so finger 0 goes down at
                    // event 0, moves at 10 and lifts at 20.
                    touch.bind(3, e % 3 == 0 ? "down" : e % 3 == 1 ? "move" : "up");
                    touch.bind(4, 100.0 + e);
                    touch.bind(5, 200.0 + e);
                    touch.bind(6, e * 16.667);
                    touch.exec();
                }
            }
        }
    }
    transaction.commit();
}

} // namespace Testing
