#include "core/TouchLogStore.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The highest rowid given to a run's range; rows above it have none yet.
constexpr char const* covered = "(SELECT coalesce(max(lastRowid), 0) FROM TouchEventSpan)";

// A range given to a run that has one already takes in both.
constexpr char const* widen
    = "ON CONFLICT(run) DO UPDATE SET firstRowid = min(firstRowid, excluded.firstRowid), "
      "lastRowid = max(lastRowid, excluded.lastRowid)";

// The phase as stored (0, 1, 2: SQLite keeps 0 and 1 in no byte at all) and as read.
std::string phaseCode(std::string const& text)
{
    return "CASE " + text + " WHEN 'down' THEN 0 WHEN 'move' THEN 1 WHEN 'up' THEN 2 ELSE " + text + " END";
}

std::string const eventView
    = "CREATE VIEW TouchEvent AS SELECT rowid AS rowid, run, finger, CASE phase WHEN 0 THEN 'down' WHEN 1 "
      "THEN 'move' WHEN 2 THEN 'up' ELSE phase END AS phase, x, y, t, pressure, size FROM TouchEventData";

// Whoever writes or deletes through the view (the sync's pull, an older version, SQL typed
// by hand) writes the table. A row so written has no range until the next opening or
// store; it is found meanwhile above every range.
std::string const viewWrites
    = "CREATE TRIGGER TouchEventInsert INSTEAD OF INSERT ON TouchEvent BEGIN INSERT INTO "
      "TouchEventData(rowid, "
      "run, finger, phase, x, y, t, pressure, size) VALUES (NEW.rowid, NEW.run, NEW.finger, "
    + phaseCode("NEW.phase")
    + ", NEW.x, NEW.y, NEW.t, NEW.pressure, NEW.size); END; "
      "CREATE TRIGGER TouchEventDelete INSTEAD OF DELETE ON TouchEvent BEGIN DELETE FROM TouchEventData "
      "WHERE "
      "rowid = OLD.rowid; END";

// Deleting a run deletes its touches in its range and above every range (then its range),
// so that no log outlives its run or passes to a later run that reuses the rowid.
std::string const deleteTrigger
    = std::string("CREATE TRIGGER RunLogGoesWithItsRun AFTER DELETE ON Ejercicio BEGIN "
                  "DELETE FROM TouchEventData WHERE run = OLD.rowid AND rowid BETWEEN "
                  "(SELECT firstRowid FROM TouchEventSpan WHERE run = OLD.rowid) AND "
                  "(SELECT lastRowid FROM TouchEventSpan WHERE run = OLD.rowid); "
                  "DELETE FROM TouchEventData WHERE run = OLD.rowid AND rowid > ")
    + covered
    + "; DELETE FROM TouchEventSpan WHERE run = OLD.rowid; DELETE FROM RunQuality WHERE run = OLD.rowid; END";

int64_t scalar(SQLite::Database& db, std::string const& sql)
{
    return db.execAndGet(sql).getInt64();
}

bool inThisForm(SQLite::Database& db)
{
    return scalar(db,
               "SELECT count(*) = 7 FROM sqlite_master WHERE (type = 'table' AND name IN ('TouchEventData', "
               "'RunQuality', 'TouchEventSpan')) OR (type = 'view' AND name = 'TouchEvent') OR (type = "
               "'trigger' AND (name IN ('TouchEventInsert', 'TouchEventDelete') OR (name = "
               "'RunLogGoesWithItsRun' AND sql LIKE '%TouchEventData%')))")
        != 0;
}

// Widens each run's range to take in its rows of `table` above `above`.
void spanRowsAbove(SQLite::Database& db, std::string const& table, std::string const& above)
{
    db.exec("INSERT INTO TouchEventSpan(run, firstRowid, lastRowid) SELECT run, min(rowid), max(rowid) FROM "
        + table + " WHERE rowid > " + above + " AND run IS NOT NULL GROUP BY run " + widen);
}

bool hasUncoveredRows(SQLite::Database& db)
{
    return scalar(db, std::string("SELECT coalesce(max(rowid), 0) > ") + covered + " FROM TouchEventData")
        != 0;
}

// The form before this one: a table TouchEvent with the phase as text, found by an index
// on run (which an older version working on the same file adds again) or by ranges.
// Every run gets its range, the rows are copied with their rowids, and the table goes
// with its index.
void moveRowsOfTheTable(SQLite::Database& db)
{
    bool const indexed = scalar(db,
                             "SELECT count(*) FROM sqlite_master WHERE name IN ('TouchEventByRun', "
                             "'SyncTouchEventRun')")
        != 0;
    spanRowsAbove(db, "TouchEvent", indexed ? "0" : covered);
    db.exec(
        "INSERT INTO TouchEventData(rowid, run, finger, phase, x, y, t, pressure, size) SELECT rowid, run, "
        "finger, "
        + phaseCode("phase") + ", x, y, t, pressure, size FROM TouchEvent ORDER BY rowid");
    db.exec("DROP TABLE TouchEvent");
}

} // namespace

void TouchLogStore::addTables(SQLite::Database& db)
{
    // A file in this form is only read, so that opening it takes no write lock from
    // another program working on the same file.
    if (inThisForm(db)) {
        if (hasUncoveredRows(db))
            coverNewRows(db);
        return;
    }
    SQLite::Transaction transaction(db);
    db.exec(
        "CREATE TABLE IF NOT EXISTS RunQuality(run INTEGER PRIMARY KEY, stalledFrames INTEGER, "
        "longestStallMs REAL, density REAL, densitySource TEXT, ignoredTouches INTEGER, fingertips INTEGER)");
    db.exec("CREATE TABLE IF NOT EXISTS TouchEventSpan(run INTEGER PRIMARY KEY, firstRowid INTEGER NOT NULL, "
            "lastRowid INTEGER NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS TouchEventData(run INTEGER, finger INTEGER, phase INTEGER, x REAL, y "
            "REAL, t REAL, pressure REAL, size REAL)");
    if (db.tableExists("TouchEvent"))
        moveRowsOfTheTable(db);
    db.exec("DROP VIEW IF EXISTS TouchEvent");
    db.exec(eventView);
    db.exec("DROP TRIGGER IF EXISTS TouchEventInsert; DROP TRIGGER IF EXISTS TouchEventDelete");
    db.exec(viewWrites);
    db.exec("DROP TRIGGER IF EXISTS RunLogGoesWithItsRun");
    db.exec(deleteTrigger);
    transaction.commit();
}

namespace {

// Rows per INSERT: SQLite's cost is mostly per statement step, so a run's rows go in
// steps of this many; the run's rowid is bound once per step as ?1.
constexpr size_t rowsPerStep = 100;

std::string insertRows(size_t rows)
{
    std::string sql = "INSERT INTO TouchEventData(run, finger, phase, x, y, t, pressure, size) VALUES ";
    for (size_t i = 0; i < rows; ++i)
        sql += i ? ", (?1, ?, ?, ?, ?, ?, ?, ?)" : "(?1, ?, ?, ?, ?, ?, ?, ?)";
    return sql;
}

int storedPhase(TouchSample::Phase phase)
{
    switch (phase) {
    case TouchSample::Phase::Down:
        return 0;
    case TouchSample::Phase::Move:
        return 1;
    case TouchSample::Phase::Up:
        break;
    }
    return 2;
}

void bindRows(SQLite::Statement& insert, long long run, TouchSample const* samples, size_t rows)
{
    insert.bind(1, static_cast<int64_t>(run));
    int at = 2;
    for (size_t i = 0; i < rows; ++i) {
        auto const& s = samples[i];
        insert.bind(at++, s.finger);
        insert.bind(at++, storedPhase(s.phase));
        // Whole pixels and whole milliseconds are what the devices report, and SQLite
        // keeps such values in two or three bytes instead of eight.
        insert.bind(at++, static_cast<int64_t>(std::lround(s.x)));
        insert.bind(at++, static_cast<int64_t>(std::lround(s.y)));
        insert.bind(at++, static_cast<int64_t>(std::llround(s.t)));
        if (s.pressure)
            insert.bind(at++, static_cast<double>(*s.pressure));
        else
            insert.bind(at++);
        if (s.size)
            insert.bind(at++, static_cast<double>(*s.size));
        else
            insert.bind(at++);
    }
    insert.exec();
    insert.reset();
}

void storeQuality(SQLite::Database& db, long long run, RunQuality const& q)
{
    SQLite::Statement quality(db,
        "INSERT OR REPLACE INTO RunQuality(run, stalledFrames, longestStallMs, density, "
        "densitySource, ignoredTouches, fingertips) VALUES (?, ?, ?, ?, ?, ?, ?)");
    quality.bind(1, static_cast<int64_t>(run));
    quality.bind(2, q.stalledFrames);
    quality.bind(3, q.longestStallMs);
    quality.bind(4, static_cast<double>(q.density));
    quality.bind(5, q.densityMeasured ? "measured" : "chosen");
    quality.bind(6, q.ignoredTouches);
    if (q.fingertips)
        quality.bind(7, *q.fingertips);
    else
        quality.bind(7);
    quality.exec();
}

} // namespace

void TouchLogStore::store(SQLite::Database& db, long long run, TouchLog const& log)
{
    // Rows another writer left without a range get theirs first, since this run's range
    // will lie above them.
    if (hasUncoveredRows(db))
        coverNewRows(db);
    int64_t const before = scalar(db, "SELECT coalesce(max(rowid), 0) FROM TouchEventData");
    auto const& samples = log.samples;
    size_t const whole = samples.size() / rowsPerStep * rowsPerStep;
    if (whole) {
        SQLite::Statement insert(db, insertRows(rowsPerStep));
        for (size_t i = 0; i < whole; i += rowsPerStep)
            bindRows(insert, run, samples.data() + i, rowsPerStep);
    }
    if (size_t rest = samples.size() - whole) {
        SQLite::Statement insert(db, insertRows(rest));
        bindRows(insert, run, samples.data() + whole, rest);
    }
    if (!samples.empty()) {
        int64_t const last = db.getLastInsertRowid();
        if (last - before == static_cast<int64_t>(samples.size())) {
            SQLite::Statement span(db,
                "INSERT INTO TouchEventSpan(run, firstRowid, lastRowid) VALUES (?, ?, ?) "
                    + std::string(widen));
            span.bind(1, static_cast<int64_t>(run));
            span.bind(2, before + 1);
            span.bind(3, last);
            span.exec();
        } else {
            // Once the largest rowid has been given SQLite picks them at random, and only
            // a look at the whole table finds where the rows went.
            SQLite::Statement span(db,
                "INSERT INTO TouchEventSpan(run, firstRowid, lastRowid) SELECT run, min(rowid), max(rowid) "
                "FROM TouchEventData WHERE run = ? GROUP BY run "
                    + std::string(widen));
            span.bind(1, static_cast<int64_t>(run));
            span.exec();
        }
    }
    storeQuality(db, run, log.quality);
}

std::vector<std::pair<int64_t, int64_t>> TouchLogStore::rowidRanges(SQLite::Database& db, int64_t run)
{
    constexpr int64_t highest = std::numeric_limits<int64_t>::max();
    if (!db.tableExists("TouchEventSpan"))
        return { { std::numeric_limits<int64_t>::min(), highest } };
    SQLite::Statement query(db,
        std::string("SELECT s.firstRowid, s.lastRowid, c.upTo FROM (SELECT ") + covered
            + " AS upTo) c LEFT JOIN TouchEventSpan s ON s.run = ?");
    query.bind(1, run);
    query.executeStep();
    std::vector<std::pair<int64_t, int64_t>> ranges;
    if (!query.getColumn(0).isNull())
        ranges.emplace_back(query.getColumn(0).getInt64(), query.getColumn(1).getInt64());
    if (int64_t upTo = query.getColumn(2).getInt64(); upTo < highest)
        ranges.emplace_back(upTo + 1, highest);
    return ranges;
}

void TouchLogStore::coverNewRows(SQLite::Database& db)
{
    spanRowsAbove(db, "TouchEventData", covered);
}

void TouchLogStore::removeTouches(SQLite::Database& db, int64_t run)
{
    SQLite::Statement remove(db, "DELETE FROM TouchEventData WHERE run = ? AND rowid BETWEEN ? AND ?");
    for (auto const& [first, last] : rowidRanges(db, run)) {
        remove.bind(1, run);
        remove.bind(2, first);
        remove.bind(3, last);
        remove.exec();
        remove.reset();
    }
    if (db.tableExists("TouchEventSpan")) {
        SQLite::Statement span(db, "DELETE FROM TouchEventSpan WHERE run = ?");
        span.bind(1, run);
        span.exec();
    }
}

std::vector<TouchSample> TouchLogStore::readSamples(SQLite::Database& db, long long run)
{
    std::vector<TouchSample> samples;
    SQLite::Statement query(db,
        "SELECT finger, phase, x, y, t, pressure, size FROM TouchEventData WHERE run = ? AND rowid BETWEEN ? "
        "AND ? ORDER BY rowid");
    for (auto const& [first, last] : rowidRanges(db, run)) {
        query.bind(1, static_cast<int64_t>(run));
        query.bind(2, first);
        query.bind(3, last);
        while (query.executeStep()) {
            TouchSample s;
            s.finger = query.getColumn(0).getInt();
            auto phase = query.getColumn(1);
            if (phase.isInteger())
                s.phase = phase.getInt() == 0
                    ? TouchSample::Phase::Down
                    : (phase.getInt() == 2 ? TouchSample::Phase::Up : TouchSample::Phase::Move);
            else
                s.phase = TouchSample::phaseNamed(phase.getString()).value_or(TouchSample::Phase::Move);
            s.x = static_cast<float>(query.getColumn(2).getDouble());
            s.y = static_cast<float>(query.getColumn(3).getDouble());
            s.t = query.getColumn(4).getDouble();
            if (!query.getColumn(5).isNull())
                s.pressure = static_cast<float>(query.getColumn(5).getDouble());
            if (!query.getColumn(6).isNull())
                s.size = static_cast<float>(query.getColumn(6).getDouble());
            samples.push_back(s);
        }
        query.reset();
    }
    return samples;
}

std::map<long long, RunQuality> TouchLogStore::readQuality(SQLite::Database& db, int idSesion)
{
    std::map<long long, RunQuality> result;
    SQLite::Statement query(db,
        "SELECT q.run, q.stalledFrames, q.longestStallMs, q.density, q.densitySource, "
        "q.ignoredTouches, q.fingertips FROM RunQuality q JOIN Ejercicio e "
        "ON e.rowid = q.run WHERE e.idSesion = ?");
    query.bind(1, idSesion);
    while (query.executeStep()) {
        RunQuality q;
        q.stalledFrames = query.getColumn(1).getInt();
        q.longestStallMs = query.getColumn(2).getDouble();
        q.density = static_cast<float>(query.getColumn(3).getDouble());
        q.densityMeasured = query.getColumn(4).getString() != "chosen";
        q.ignoredTouches = query.getColumn(5).getInt();
        if (!query.getColumn(6).isNull())
            q.fingertips = query.getColumn(6).getInt();
        result[query.getColumn(0).getInt64()] = q;
    }
    return result;
}
