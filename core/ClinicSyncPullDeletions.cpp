// Another tablet's deletions applied here: a run, a session or a patient goes with all that
// hangs on it.
#include "core/ClinicSync.h"
#include "core/RunExtras.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <vector>

// Takes the rowid, which is the local id of a run. The three functions here open no transaction of
// their own and count on the one the pull holds, so a failure halfway leaves nothing half deleted.
void ClinicSync::deleteRun(SQLite::Database& db, int64_t rowid)
{
    RunExtras::remove(db, rowid);
    SQLite::Statement remove(db, "DELETE FROM Ejercicio WHERE rowid = ?");
    remove.bind(1, static_cast<int64_t>(rowid));
    remove.exec();
}

void ClinicSync::deleteSession(SQLite::Database& db, int64_t idSesion)
{
    // The ids are collected first and the rows deleted afterwards: SQLite does not define whether
    // a SELECT still being stepped sees changes made meanwhile.
    std::vector<int64_t> runs;
    SQLite::Statement list(db, "SELECT rowid FROM Ejercicio WHERE idSesion = ?");
    list.bind(1, static_cast<int64_t>(idSesion));
    while (list.executeStep())
        runs.push_back(list.getColumn(0).getInt64());
    for (auto run : runs)
        deleteRun(db, run);
    SQLite::Statement remove(db, "DELETE FROM Sesion WHERE idSesion = ?");
    remove.bind(1, static_cast<int64_t>(idSesion));
    remove.exec();
}

void ClinicSync::deletePatient(SQLite::Database& db, int64_t idUser)
{
    std::vector<int64_t> sessions;
    SQLite::Statement list(db, "SELECT idSesion FROM Sesion WHERE idUser = ?");
    list.bind(1, static_cast<int64_t>(idUser));
    while (list.executeStep())
        sessions.push_back(list.getColumn(0).getInt64());
    for (auto s : sessions)
        deleteSession(db, s);
    SQLite::Statement remove(db, "DELETE FROM User WHERE idUser = ?");
    remove.bind(1, static_cast<int64_t>(idUser));
    remove.exec();
    // A table name cannot be bound as a parameter, so it is put into the text, from these two
    // literals.
    for (char const* table : { "PatientAffectedArm", "PatientDeleted" }) {
        SQLite::Statement side(db, std::string("DELETE FROM ") + table + " WHERE idUser = ?");
        side.bind(1, static_cast<int64_t>(idUser));
        side.exec();
    }
}
