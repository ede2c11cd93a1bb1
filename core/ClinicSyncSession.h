#pragma once

#include "core/ClinicSync.h"

namespace SQLite {
class Database;
}
namespace Platform {
class ServerConnection;
}

// What one sync works with: the tablet's own connection to its database, the server's
// connection and the options it was started with.
struct ClinicSync::Session {
    SQLite::Database& local;
    Platform::ServerConnection& server;
    Options const& options;
};
