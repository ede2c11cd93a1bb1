#pragma once

#include "core/TouchLog.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace SQLite {
class Database;
}

// The tables beside the four that keep each stored run's touches (TouchEvent) and its
// data-quality figures (RunQuality), both keyed by the run's Ejercicio rowid. A trigger
// removes them with their run, whoever deletes it. Failures are thrown as SQLite
// exceptions; AccessBBDD turns them into log lines.
//
// The log is read as TouchEvent, a view whose phase is 'down', 'move' or 'up', and kept in
// TouchEventData, whose phase is 0, 1 or 2: SQLite keeps 0 and 1 in no byte, text in four.
// Neither has an index on run, which would add a third to the bytes a run of touches
// needs. A run's rows are written in one transaction and so get consecutive rowids; the
// range they take is kept in TouchEventSpan, and a run's rows are those of the run inside
// its range or above every range. Rows another writer added without a range (through the
// view: the sync's pull, an older version, SQL typed by hand) are thus still found, and
// are given ranges at the next opening or store.
class TouchLogStore {
public:
    // The view, which readers, the sync and other programs use.
    static constexpr char const* eventTable = "TouchEvent";

    // Creates what is missing and brings a file of an older form to this one; a file of
    // an older version gains the tables empty.
    static void addTables(SQLite::Database& db);
    // Writes the run's log inside the caller's transaction: one prepared statement takes a
    // hundred rows a step, bound value by value, and one more takes the rest.
    static void store(SQLite::Database& db, long long run, TouchLog const& log);
    static std::vector<TouchSample> readSamples(SQLite::Database& db, long long run);
    // The quality figures of every run of the session that has them, by rowid.
    static std::map<long long, RunQuality> readQuality(SQLite::Database& db, int idSesion);

    // The rowid ranges, in ascending order, outside which the run has no TouchEvent row;
    // they may hold other runs' rows too, so a reader also asks for the run.
    static std::vector<std::pair<int64_t, int64_t>> rowidRanges(SQLite::Database& db, int64_t run);
    // Gives a range to the rows above every range, as the sync's pull leaves them.
    static void coverNewRows(SQLite::Database& db);
    // Removes the run's touches and its range (not its quality row).
    static void removeTouches(SQLite::Database& db, int64_t run);
};
