/*
 * Plays one tablet against the test server by driving the program's own database and sync code on
 * a temporary folder. Every helper opens the tablet's file for itself and lets go of it on return,
 * so the helpers share nothing but the file. The constructor has to come first, since it makes the
 * database and the passfile the others rely on.
 */
#include "sync/SyncTablet.h"

#include "core/AccessBBDD.h"
#include "core/Ejercicio.h"

namespace Testing {

SyncTablet::SyncTablet(std::string tabletName, PgServer const& clinic)
    : name(std::move(tabletName))
    , server(clinic)
{
    // Made only for its effect on the folder: rows and exec open the file without the create flag
    // and would throw if it did not exist.
    AccessBBDD made(folder());
    server.writePassfile(folder());
}

ClinicSync::Options SyncTablet::options() const
{
    std::string why;
    auto connection = ClinicSync::connectionString(server.tabletConnection(), folder(), why);
    // Without a connection string the options carry an empty one, and the reason in why goes no
    // further.
    return { folder(), connection.value_or(""), name, 0 };
}

ClinicSync::Result SyncTablet::sync(int maxLocalPages) const
{
    auto o = options();
    o.maxLocalPages = maxLocalPages;
    return ClinicSync::run(o);
}

int SyncTablet::addPatient(std::string const& nombre, std::string const& patologia)
{
    AccessBBDD db(folder());
    return db.createUser(nombre, "3/4/1961", 1, patologia, "", "01/02/2026 09:00", 1, 0);
}

int SyncTablet::addSession(int idUser, std::string const& brazo, std::string const& fecha)
{
    AccessBBDD db(folder());
    int id = db.createSesion(std::to_string(idUser), "0;", brazo, 0, fecha, 0);
    db.setFinalizado(id);
    return id;
}

void SyncTablet::addRun(int idSesion, int idEjercicio, std::string const& resultados)
{
    AccessBBDD db(folder());
    db.createEjercicio(Ejercicio(idEjercicio, idSesion, resultados), 0);
}

std::vector<std::vector<std::string>> SyncTablet::rows(std::string const& sql) const
{
    SQLite::Database db(
        AccessBBDD::pathIn(folder()), SQLite::OPEN_READWRITE, AccessBBDD::defaultBusyTimeoutMs);
    SQLite::Statement query(db, sql);
    std::vector<std::vector<std::string>> result;
    while (query.executeStep()) {
        std::vector<std::string> row;
        // NULL becomes the text "NULL", which keeps it apart from an empty string.
        for (int i = 0; i < query.getColumnCount(); ++i)
            row.push_back(query.getColumn(i).isNull() ? "NULL" : query.getColumn(i).getString());
        result.push_back(row);
    }
    return result;
}

std::string SyncTablet::one(std::string const& sql) const
{
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? std::string() : r[0][0];
}

void SyncTablet::exec(std::string const& sql) const
{
    SQLite::Database db(
        AccessBBDD::pathIn(folder()), SQLite::OPEN_READWRITE, AccessBBDD::defaultBusyTimeoutMs);
    db.exec(sql);
}

} // namespace Testing
