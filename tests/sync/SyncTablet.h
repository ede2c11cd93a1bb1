#pragma once

#include "core/ClinicSync.h"
#include "support/TestSupport.h"
#include "sync/PgServer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <memory>
#include <string>
#include <vector>

namespace Testing {

// One tablet of a clinic for the sync tests: a data folder of its own, its database as
// the program makes it, and syncs with the test's server.
struct SyncTablet {
    std::string name;
    TempDir dir;
    PgServer const& server;

    SyncTablet(std::string tabletName, PgServer const& clinic);

    std::string folder() const { return dir.path().string(); }
    ClinicSync::Options options() const;
    ClinicSync::Result sync(int maxLocalPages = 0) const;

    // Rows as the program stores them, written through its own database access.
    int addPatient(std::string const& nombre, std::string const& patologia = "");
    int addSession(int idUser, std::string const& brazo = "D", std::string const& fecha = "02/03/2026 10:15");
    void addRun(int idSesion, int idEjercicio, std::string const& resultados);

    // Plain SQL on the tablet's file, from a connection of the test's own.
    std::vector<std::vector<std::string>> rows(std::string const& sql) const;
    std::string one(std::string const& sql) const;
    void exec(std::string const& sql) const;
};

} // namespace Testing
