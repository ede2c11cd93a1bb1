#include "core/AccessBBDD.h"
#include "platform/services/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

constexpr char const* affectedArmTable = "PatientAffectedArm";

std::string textOf(SQLite::Column const& column)
{
    return column.isNull() ? std::string() : column.getString();
}

} // namespace

std::vector<PatientSession> AccessBBDD::selectHistory(int idUser)
{
    std::vector<PatientSession> sesiones;
    auto* db = connection("selectHistory");
    if (!db)
        return sesiones;
    try {
        // One read for the whole course: the join keeps only sessions with a stored run,
        // which is what makes a session count, whether or not its finished mark was
        // written. Both lookup indexes serve it (a patient's sessions, a session's runs),
        // and in the order asked for, so that nothing is sorted: a session's runs come by
        // exercise, each exercise's in stored order.
        SQLite::Statement query(*db,
            "select s.idSesion, s.fecha, s.brazo, e.idEjercicio, e.resultados from Sesion s "
            "join Ejercicio e on e.idSesion = s.idSesion where s.idUser = ? "
            "order by s.idSesion, e.idEjercicio, e.rowid");
        query.bind(1, idUser);
        while (query.executeStep()) {
            int const idSesion = query.getColumn(0).getInt();
            if (sesiones.empty() || sesiones.back().idSesion != idSesion) {
                sesiones.push_back({ idSesion, textOf(query.getColumn(1)), textOf(query.getColumn(2)), {} });
                // A session mostly holds a run of each exercise.
                sesiones.back().runs.reserve(6);
            }
            sesiones.back().runs.push_back({ query.getColumn(3).getInt(), textOf(query.getColumn(4)) });
        }
    } catch (std::exception const& e) {
        noteFailure("selectHistory", e);
    }
    return sesiones;
}

std::optional<std::string> AccessBBDD::selectAffectedArm(int idUser)
{
    auto* db = connection("selectAffectedArm");
    if (!db)
        return std::nullopt;
    try {
        // A file from before the mark has no table, and then no mark.
        if (!db->tableExists(affectedArmTable))
            return std::string();
        SQLite::Statement query(*db, "select brazo from PatientAffectedArm where idUser = ?");
        query.bind(1, idUser);
        std::string brazo;
        if (query.executeStep())
            brazo = textOf(query.getColumn(0));
        return brazo;
    } catch (std::exception const& e) {
        noteFailure("selectAffectedArm", e);
        return std::nullopt;
    }
}

bool AccessBBDD::setAffectedArm(int idUser, std::string const& brazo)
{
    MV_ASSERT(brazo.empty() || brazo == "D" || brazo == "I",
        "AccessBBDD::setAffectedArm: pass \"D\", \"I\" or \"\" to clear the mark");
    auto* db = connection("setAffectedArm");
    if (!db)
        return false;
    try {
        db->exec("CREATE TABLE IF NOT EXISTS PatientAffectedArm(idUser INTEGER PRIMARY KEY, brazo TEXT)");
        if (brazo.empty()) {
            SQLite::Statement remove(*db, "delete from PatientAffectedArm where idUser = ?");
            remove.bind(1, idUser);
            remove.exec();
        } else {
            SQLite::Statement put(
                *db, "insert or replace into PatientAffectedArm (idUser, brazo) values (?, ?)");
            put.bind(1, idUser);
            put.bind(2, brazo);
            put.exec();
        }
        return true;
    } catch (std::exception const& e) {
        noteFailure("setAffectedArm", e);
        return false;
    }
}
