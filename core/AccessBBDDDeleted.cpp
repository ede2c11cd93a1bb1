// "Recently deleted" patients: taken off the list with the moment noted, restored, and
// deleted for good once they have waited long enough.
#include "core/AccessBBDD.h"
#include "core/TouchLogStore.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace {

constexpr char const* deletedTable
    = "CREATE TABLE IF NOT EXISTS PatientDeleted(idUser INTEGER PRIMARY KEY, deletedAt INTEGER NOT NULL)";

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

bool AccessBBDD::deactivateUser(int idUser, int64_t deletedAtMs)
{
    auto* db = writeConnection("deactivateUser");
    if (!db)
        return false;
    try {
        SQLite::Transaction transaction(*db);
        db->exec(deletedTable);
        SQLite::Statement update(*db, "UPDATE User SET activo = 0 WHERE idUser = ? AND activo IS NOT 0");
        update.bind(1, idUser);
        if (update.exec() != 1) {
            Platform::Log::line(
                "AccessBBDD deactivateUser: there is no listed patient " + std::to_string(idUser));
            return false;
        }
        SQLite::Statement note(*db, "INSERT OR REPLACE INTO PatientDeleted(idUser, deletedAt) VALUES (?, ?)");
        note.bind(1, idUser);
        note.bind(2, deletedAtMs);
        note.exec();
        transaction.commit();
        indexRemove(idUser);
        return true;
    } catch (std::exception const& e) {
        noteFailure("deactivateUser", e);
        return false;
    }
}

bool AccessBBDD::restoreUser(int idUser)
{
    auto* db = writeConnection("restoreUser");
    if (!db)
        return false;
    try {
        SQLite::Transaction transaction(*db);
        SQLite::Statement update(*db, "UPDATE User SET activo = 1 WHERE idUser = ? AND activo = 0");
        update.bind(1, idUser);
        if (update.exec() != 1) {
            Platform::Log::line(
                "AccessBBDD restoreUser: there is no recently deleted patient " + std::to_string(idUser));
            return false;
        }
        if (db->tableExists("PatientDeleted")) {
            SQLite::Statement forget(*db, "DELETE FROM PatientDeleted WHERE idUser = ?");
            forget.bind(1, idUser);
            forget.exec();
        }
        SQLite::Statement name(*db, "SELECT nombre FROM User WHERE idUser = ?");
        name.bind(1, idUser);
        std::string nombre = name.executeStep() ? textOf(name.getColumn(0)) : std::string();
        name.reset();
        transaction.commit();
        indexPut(idUser, nombre, false);
        return true;
    } catch (std::exception const& e) {
        noteFailure("restoreUser", e);
        return false;
    }
}

std::vector<AccessBBDD::DeletedPatient> AccessBBDD::listDeletedUsers()
{
    std::vector<DeletedPatient> patients;
    auto* db = connection("listDeletedUsers");
    if (!db)
        return patients;
    try {
        // Driven by the few rows of the side table, so that a clinic of a million patients
        // costs the patient list nothing here. One made inactive without its moment is
        // noted at the next start-up, and listed from then on.
        if (!db->tableExists("PatientDeleted"))
            return patients;
        SQLite::Statement query(*db,
            "SELECT u.idUser, u.nombre, d.deletedAt, (SELECT count(*) FROM Sesion s WHERE s.idUser = "
            "u.idUser) "
            "FROM PatientDeleted d JOIN User u ON u.idUser = d.idUser WHERE u.activo = 0 ORDER BY "
            "d.deletedAt "
            "DESC, u.idUser DESC");
        while (query.executeStep()) {
            DeletedPatient p;
            p.idUser = query.getColumn(0).getInt();
            p.nombre = textOf(query.getColumn(1));
            if (!query.getColumn(2).isNull())
                p.deletedAtMs = query.getColumn(2).getInt64();
            p.sesiones = query.getColumn(3).getInt();
            patients.push_back(std::move(p));
        }
    } catch (std::exception const& e) {
        noteFailure("listDeletedUsers", e);
    }
    return patients;
}

int AccessBBDD::purgeDeletedUsers(std::string const& path, int64_t nowMs, int busyTimeoutMs)
{
    try {
        SQLite::Database db(path, SQLite::OPEN_READWRITE, busyTimeoutMs);
        // Nothing is written into a file with no patient in "Recently deleted".
        if (!db.tableExists("User")
            || !db.execAndGet("SELECT EXISTS (SELECT 1 FROM User WHERE activo = 0)").getInt())
            return 0;
        // It may run before the opening has added the trigger that deletes a run's touch
        // log with the run.
        TouchLogStore::addTables(db);
        {
            SQLite::Transaction transaction(db);
            db.exec(deletedTable);
            SQLite::Statement note(db,
                "INSERT INTO PatientDeleted(idUser, deletedAt) SELECT idUser, ? FROM User WHERE activo = 0 "
                "AND "
                "idUser NOT IN (SELECT idUser FROM PatientDeleted)");
            note.bind(1, nowMs);
            note.exec();
            transaction.commit();
        }
        std::vector<int> due;
        SQLite::Statement query(db,
            "SELECT d.idUser FROM PatientDeleted d JOIN User u ON u.idUser = d.idUser WHERE u.activo = 0 AND "
            "d.deletedAt <= ?");
        query.bind(1, nowMs - keptDeletedMs);
        while (query.executeStep())
            due.push_back(query.getColumn(0).getInt());
        query.reset();
        // One transaction per patient: a patient with years of touch logs keeps the file's
        // write lock only for its own rows.
        for (int idUser : due) {
            SQLite::Transaction transaction(db);
            removePatientRows(db, idUser);
            transaction.commit();
            Platform::Log::line("AccessBBDD: patient " + std::to_string(idUser)
                + " was deleted for good after its 30 days in Recently deleted");
        }
        return static_cast<int>(due.size());
    } catch (std::exception const& e) {
        Platform::Log::line(std::string("AccessBBDD purgeDeletedUsers: ") + e.what());
        return -1;
    }
}
