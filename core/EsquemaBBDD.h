#pragma once

#include <string>

namespace SQLite {
class Database;
}

// The tables of the application's database file: creating them on a new file, reading
// the stored schema version and bringing an older or incomplete file up to date.
class EsquemaBBDD {
public:
    static constexpr int dbVersion = 2;

    // The four tables and the first-run settings row, in one transaction. Failures
    // are thrown as SQLite exceptions; AccessBBDD turns them into log lines.
    static void create(SQLite::Database& db);
    // The version of the last settings row, or -1 when there is none or it cannot be read.
    // Another program's lock is thrown (SQLITE_BUSY or SQLITE_LOCKED), never taken for a
    // missing row.
    static int readVersion(SQLite::Database& db);
    // True when every table holds every column of the current schema. False also when
    // the file cannot be read; a lock is thrown, as by readVersion.
    static bool isComplete(SQLite::Database& db);
    // Adds the missing tables and columns and writes the current version into the
    // settings, keeping every stored row. All or nothing; returns false and logs when it
    // could not be done.
    static bool upgrade(SQLite::Database& db);
};
