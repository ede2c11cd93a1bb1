#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

// The rows a run owns in the tablet's side tables (its raw touch log, its quality flags),
// packed into one value that travels with the run and unpacked on another tablet into
// the same tables, matched by column name. A table or column one side lacks is passed
// over, so tablets of different versions still sync.
class RunExtras {
public:
    // The side tables whose column "run" holds the rowid of an Ejercicio row.
    static std::vector<std::string> const& tables();
    // Empty when the run owns no such rows.
    static std::string pack(SQLite::Database& db, int64_t run);
    // False when the bytes are not a packed value; nothing is written then.
    static bool unpack(SQLite::Database& db, int64_t run, std::string const& bytes);
    // Removes the run's rows from the side tables.
    static void remove(SQLite::Database& db, int64_t run);
};
