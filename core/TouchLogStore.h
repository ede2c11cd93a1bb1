#pragma once

#include "core/TouchLog.h"

#include <map>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// The tables beside the four that keep each stored run's touches (TouchEvent) and its
// data-quality figures (RunQuality), both keyed by the run's Ejercicio rowid. A trigger
// removes them with their run, whoever deletes it. Failures are thrown as SQLite
// exceptions; AccessBBDD turns them into log lines.
class TouchLogStore {
public:
    // Creates what is missing; a file of an older version gains the tables empty.
    static void addTables(SQLite::Database& db);
    // Writes the run's log inside the caller's transaction: one prepared statement takes a
    // hundred rows a step, bound value by value, and one more takes the rest.
    static void store(SQLite::Database& db, long long run, TouchLog const& log);
    static std::vector<TouchSample> readSamples(SQLite::Database& db, long long run);
    // The quality figures of every run of the session that has them, by rowid.
    static std::map<long long, RunQuality> readQuality(SQLite::Database& db, int idSesion);
};
