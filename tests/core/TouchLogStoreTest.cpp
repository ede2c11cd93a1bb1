/*
 * Stores runs with touch logs through AccessBBDD and checks what lands in the SQLite file, what
 * comes back, and what goes when the run or its patient is deleted. Each test works on a database
 * in its own temporary directory and builds a user, then a session, then runs, since each step
 * needs the id of the one before. Results are read two ways: through AccessBBDD, and through
 * separate SQLite connections to the same file, which see the tables and the view as other
 * programs would. Those connections also write rows, refuse them, or put an older table layout in
 * place.
 */
#include "core/AccessBBDD.h"
#include "core/TouchLog.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

// Takes the first column of the first row, without testing whether there is one, so the query must
// yield a row. A plain count(*) does, even over an empty table.
int count(std::string const& path, std::string const& sql)
{
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    SQLite::Statement q(db, sql);
    q.executeStep();
    return q.getColumn(0).getInt();
}

// The fractions are chosen so that rounding and truncation differ: 539.6 must come back as 540 and
// 95.7 as 96, where truncation would give 539 and 95. Just the first sample carries pressure and
// size, so the others show that absent values stay absent.
TouchLog twoTaps()
{
    TouchLog log;
    using P = TouchSample::Phase;
    log.samples = { { 0, P::Down, 810.4f, 539.6f, 12.3, 0.5f, 40.f }, { 0, P::Up, 810.4f, 539.6f, 95.7 },
        { 3, P::Down, 100, 100, 400 }, { 3, P::Move, 130, 90, 408.4 }, { 3, P::Up, 130, 90, 416.6 } };
    log.quality.stalledFrames = 2;
    log.quality.longestStallMs = 83.5;
    log.quality.density = 192.772f;
    log.quality.densityMeasured = false;
    log.quality.ignoredTouches = 1;
    return log;
}

} // namespace

TEST(TouchLogStore, ARunIsStoredWithItsTouchesAndQualityAndDeletedWithThem)
{
    Testing::TempDir dir;
    std::string const file = dir.file("dudodacionManos.db");
    AccessBBDD db(dir.path().string());
    int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    int sesion = db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
    auto log = twoTaps();
    long long run = db.createEjercicio(Ejercicio(0, sesion, "2;1;0.1;0.1;0.3;"), 0, &log);
    ASSERT_GT(run, 0);
    // A second run without a log, to show that it reads back as an empty list and gets no entry in
    // the quality map.
    long long bare = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0);
    ASSERT_GT(bare, run);

    // Places in whole pixels and times in whole milliseconds, in the order given; pressure
    // and size only where the device gave them.
    auto samples = db.selectTouchLog(run).value();
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[0].x, 810);
    EXPECT_EQ(samples[0].y, 540);
    EXPECT_EQ(samples[0].t, 12);
    EXPECT_EQ(samples[1].t, 96);
    EXPECT_EQ(samples[3].t, 408);
    EXPECT_EQ(samples[3].phase, TouchSample::Phase::Move);
    EXPECT_EQ(samples[4].finger, 3);
    // value_or(-1) turns a missing value into a failed comparison instead of an access to an empty
    // optional.
    EXPECT_FLOAT_EQ(samples[0].pressure.value_or(-1), 0.5f);
    EXPECT_FLOAT_EQ(samples[0].size.value_or(-1), 40.f);
    EXPECT_FALSE(samples[1].pressure);
    EXPECT_TRUE(db.selectTouchLog(bare).value().empty());
    EXPECT_EQ(count(file, "SELECT count(*) FROM TouchEvent WHERE phase NOT IN ('down', 'move', 'up')"), 0);

    // The map is keyed by run, so one entry for two stored runs means that the run without a log
    // added none.
    auto quality = db.selectRunQuality(sesion).value();
    ASSERT_EQ(quality.size(), 1u);
    auto const& q = quality.at(run);
    EXPECT_EQ(q.stalledFrames, 2);
    EXPECT_DOUBLE_EQ(q.longestStallMs, 83.5);
    EXPECT_NEAR(q.density, 192.772f, 1e-3);
    EXPECT_FALSE(q.densityMeasured);
    EXPECT_EQ(q.ignoredTouches, 1);
    // twoTaps leaves fingertips unset, so this checks that the default survives the round trip.
    EXPECT_FALSE(q.fingertips);

    // Deleting the exercise's runs takes their logs along, and a later run that gets the
    // same rowid starts with none.
    ASSERT_TRUE(db.deleteEjercicios(sesion, 0));
    EXPECT_EQ(count(file, "SELECT count(*) FROM TouchEvent"), 0);
    EXPECT_EQ(count(file, "SELECT count(*) FROM RunQuality"), 0);
    // Stored without a log on purpose: whatever is read for it now could come from nothing but
    // leftovers of a deleted run with the same rowid.
    long long again = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0);
    EXPECT_TRUE(db.selectTouchLog(again).value().empty());
    EXPECT_TRUE(db.selectRunQuality(sesion).value().empty());

    // So does deleting the patient.
    auto second = twoTaps();
    // The tables were empty again, so a new run with a log is needed for the zero counts after the
    // patient's deletion to prove anything.
    ASSERT_GT(db.createEjercicio(Ejercicio(0, sesion, "2;1;0.1;0.1;0.3;"), 0, &second), 0);
    ASSERT_TRUE(db.BorrarUsuario(user));
    EXPECT_EQ(count(file, "SELECT count(*) FROM TouchEvent"), 0);
    EXPECT_EQ(count(file, "SELECT count(*) FROM RunQuality"), 0);
}

TEST(TouchLogStore, ALogThatCannotBeWrittenLeavesNoRunEither)
{
    Testing::TempDir dir;
    std::string const file = dir.file("dudodacionManos.db");
    AccessBBDD db(dir.path().string());
    int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    int sesion = db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
    {
        // Another program makes the log's table refuse every row.
        SQLite::Database other(file, SQLite::OPEN_READWRITE);
        // The trigger sits on TouchEventData because that is the table that holds the rows;
        // TouchEvent is a view over it. RAISE(ABORT) undoes the failing INSERT but not earlier
        // statements of the same transaction, so a run row written before it disappears only if
        // the transaction is rolled back as well.
        other.exec("CREATE TRIGGER refuse BEFORE INSERT ON TouchEventData BEGIN SELECT RAISE(ABORT, "
                   "'refused'); END");
    }
    auto log = twoTaps();
    // A failed store is reported as 0, while stored runs have numbers above 0.
    EXPECT_EQ(db.createEjercicio(Ejercicio(0, sesion, "2;1;0.1;0.1;0.3;"), 0, &log), 0);
    EXPECT_EQ(count(file, "SELECT count(*) FROM Ejercicio"), 0) << "the run and its log are one write";
    EXPECT_EQ(count(file, "SELECT count(*) FROM RunQuality"), 0);
}

TEST(TouchLogStore, ALongLogIsStoredWholeInItsOrderAcrossTheStepsOfAHundredRows)
{
    // 250 events: two whole steps and a rest of 50, each event told apart by its values.
    Testing::TempDir dir;
    AccessBBDD db(dir.path().string());
    int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    int sesion = db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
    TouchLog log;
    for (int i = 0; i < 250; ++i) {
        // Each field follows from i, so a lost, repeated or swapped row shows. Event 137, in the
        // second hundred, has finger 7, phase Move, x 137, y 863 and t 274.
        TouchSample s { i % 10, i % 3 == 0 ? TouchSample::Phase::Down : TouchSample::Phase::Move,
            static_cast<float>(i), static_cast<float>(1000 - i), 2.0 * i };
        // Pressure alternates between present and absent, so a value carried over from the
        // neighbouring row would be noticed.
        if (i % 2)
            s.pressure = 0.25f;
        log.samples.push_back(s);
    }
    // The same log is stored for two runs, so the read of the second must pick out its own 250
    // rows from the 500 in the table.
    long long other = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0, &log);
    long long run = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0, &log);
    ASSERT_GT(other, 0);
    ASSERT_GT(run, other);
    auto samples = db.selectTouchLog(run).value();
    ASSERT_EQ(samples.size(), 250u);
    for (int i = 0; i < 250; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].finger, i % 10);
        EXPECT_EQ(samples[i].phase, log.samples[i].phase);
        EXPECT_EQ(samples[i].x, i);
        EXPECT_EQ(samples[i].y, 1000 - i);
        EXPECT_EQ(samples[i].t, 2 * i);
        EXPECT_EQ(samples[i].pressure.has_value(), i % 2 == 1);
        EXPECT_FALSE(samples[i].size);
    }
    EXPECT_EQ(count(dir.file("dudodacionManos.db"), "SELECT count(*) FROM TouchEvent"), 500);
}

namespace {

// Flattens a result into one string: commas between columns, a semicolon after each row. NULL
// becomes empty text, so a row ending in pressure 0.5 and no size ends in "0.5,;", and a result
// without rows gives "".
std::string rowsOf(std::string const& path, std::string const& sql)
{
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    SQLite::Statement q(db, sql);
    std::string out;
    while (q.executeStep()) {
        for (int c = 0; c < q.getColumnCount(); ++c)
            out += (c ? "," : "") + q.getColumn(c).getString();
        out += ";";
    }
    return out;
}

// The fingers and times of a run's log as read back, "finger@t" in order.
std::string fingersAndTimes(std::vector<TouchSample> const& samples)
{
    std::string out;
    // The cast drops any fraction of the time, and each entry leaves a trailing blank that the
    // expected strings include.
    for (auto const& s : samples)
        out += std::to_string(s.finger) + "@" + std::to_string(static_cast<int>(s.t)) + " ";
    return out;
}

// Fixes phase and place, so that finger and time alone tell the samples apart.
TouchLog logOf(std::vector<std::pair<int, double>> const& fingersAndTimes)
{
    TouchLog log;
    for (auto [finger, t] : fingersAndTimes)
        log.samples.push_back({ finger, TouchSample::Phase::Move, 10, 20, t });
    return log;
}

} // namespace

TEST(TouchLogStore, EachRunFindsExactlyItsRowsBesideRowsAnotherProgramWroteWithoutARange)
{
    Testing::TempDir dir;
    std::string const file = dir.file("dudodacionManos.db");
    AccessBBDD db(dir.path().string());
    int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    int sesion = db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
    auto first = logOf({ { 0, 0 }, { 1, 5 }, { 0, 9 } });
    long long a = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0, &first);
    long long b = 0;
    {
        // An older program (or SQL typed by hand) stores a run and its touches as it did.
        SQLite::Database other(file, SQLite::OPEN_READWRITE);
        other.exec("INSERT INTO Ejercicio(idEjercicio, idSesion, resultados, actualizado) VALUES (1, "
            + std::to_string(sesion) + ", '2;', 0)");
        // Must be read before the touches are inserted, as they need this run number and later
        // inserts on the connection can change the last rowid.
        b = other.getLastInsertRowid();
        // Goes through the view, and writes nothing to TouchEventSpan; run b therefore has rows
        // but no range until the next run is stored.
        other.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) VALUES (" + std::to_string(b)
            + ", 7, 'down', 1, 2, 30), (" + std::to_string(b) + ", 7, 'up', 1, 2, 40)");
    }
    EXPECT_EQ(fingersAndTimes(db.selectTouchLog(b).value()), "7@30 7@40 ") << "read above every range";
    // Written through the view as words, kept as numbers, read as words again.
    EXPECT_EQ(rowsOf(file, "SELECT phase FROM TouchEventData WHERE run = " + std::to_string(b)), "0;2;");
    EXPECT_EQ(db.selectTouchLog(b).value().back().phase, TouchSample::Phase::Up);
    auto third = logOf({ { 2, 100 }, { 3, 101 } });
    // Storing c also gives b its range, 4 to 5, before c's own rows take 6 and 7.
    long long c = db.createEjercicio(Ejercicio(2, sesion, "3;"), 0, &third);
    {
        // And adds a late touch to the first run, above every range again.
        SQLite::Database other(file, SQLite::OPEN_READWRITE);
        other.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) VALUES (" + std::to_string(a)
            + ", 4, 'up', 1, 2, 12)");
    }
    // Rowids 1-3 are a's, 4-5 b's (given their range when c was stored), 6-7 c's, 8 a's.
    EXPECT_EQ(rowsOf(file, "SELECT run, firstRowid, lastRowid FROM TouchEventSpan ORDER BY run"),
        std::to_string(a) + ",1,3;" + std::to_string(b) + ",4,5;" + std::to_string(c) + ",6,7;");
    // Run a is now in two places: rowids 1 to 3 inside its range, and rowid 8 above the highest
    // range end, 7. The read has to join both, in rowid order.
    EXPECT_EQ(fingersAndTimes(db.selectTouchLog(a).value()), "0@0 1@5 0@9 4@12 ");
    EXPECT_EQ(fingersAndTimes(db.selectTouchLog(b).value()), "7@30 7@40 ");
    EXPECT_EQ(fingersAndTimes(db.selectTouchLog(c).value()), "2@100 3@101 ");

    // Deleting a run deletes its rows, in its range and above, and no other run's.
    ASSERT_TRUE(db.deleteEjercicio(sesion, a));
    EXPECT_EQ(rowsOf(file, "SELECT rowid, run FROM TouchEvent ORDER BY rowid"),
        "4," + std::to_string(b) + ";5," + std::to_string(b) + ";6," + std::to_string(c) + ";7,"
            + std::to_string(c) + ";");
    ASSERT_TRUE(db.deleteEjercicio(sesion, b));
    EXPECT_EQ(rowsOf(file, "SELECT rowid FROM TouchEvent ORDER BY rowid"), "6;7;");
    EXPECT_EQ(rowsOf(file, "SELECT run FROM TouchEventSpan"), std::to_string(c) + ";");
    EXPECT_EQ(fingersAndTimes(db.selectTouchLog(c).value()), "2@100 3@101 ");
}

TEST(TouchLogStore, AFileOfAnOlderFormKeepsEveryRowAndReadsAsBefore)
{
    // The older forms: a table TouchEvent with the phase as text, its rows found by an
    // index on run, or by the ranges of TouchEventSpan.
    std::string const table
        = "CREATE TABLE TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, "
          "t REAL, pressure REAL, size REAL); ";
    struct Form {
        char const* name;
        std::string sql;
    };
    // Each form brings the tables and the deletion trigger of its layout. In the second, the
    // ranges 1 to 5 and 2 to 4 overlap, so a range alone does not say whose row it is.
    for (Form const& form :
        { Form { "an index on run",
              table
                  + "CREATE INDEX TouchEventByRun ON TouchEvent(run); CREATE TRIGGER RunLogGoesWithItsRun "
                    "AFTER DELETE ON Ejercicio BEGIN DELETE FROM TouchEvent WHERE run = OLD.rowid; DELETE "
                    "FROM RunQuality WHERE run = OLD.rowid; END" },
            Form { "ranges",
                table
                    + "CREATE TABLE TouchEventSpan(run INTEGER PRIMARY KEY, firstRowid INTEGER NOT NULL, "
                      "lastRowid INTEGER NOT NULL); INSERT INTO TouchEventSpan VALUES (1, 1, 5), (2, 2, 4); "
                      "CREATE TRIGGER RunLogGoesWithItsRun AFTER DELETE ON Ejercicio BEGIN DELETE FROM "
                      "TouchEvent WHERE run = OLD.rowid AND rowid BETWEEN (SELECT firstRowid FROM "
                      "TouchEventSpan WHERE run = OLD.rowid) AND (SELECT lastRowid FROM TouchEventSpan WHERE "
                      "run = OLD.rowid); DELETE FROM TouchEventSpan WHERE run = OLD.rowid; END" } }) {
        SCOPED_TRACE(form.name);
        Testing::TempDir dir;
        std::string const file = dir.file("dudodacionManos.db");
        int sesion = 0;
        {
            // This scope creates the file in the current layout and closes it, so that the touch
            // tables can then be swapped for the older ones.
            AccessBBDD db(dir.path().string());
            int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
            sesion = db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
            // The keys are asserted because the SQL below names runs 1 and 2 literally.
            ASSERT_EQ(db.createEjercicio(Ejercicio(0, sesion, "1;"), 0), 1);
            ASSERT_EQ(db.createEjercicio(Ejercicio(1, sesion, "2;"), 0), 2);
        }
        {
            // Runs 1 and 2 with their rows interleaved.
            SQLite::Database old(file, SQLite::OPEN_READWRITE);
            // The current objects are dropped first because the older form reuses the names
            // TouchEvent, TouchEventSpan and RunLogGoesWithItsRun.
            old.exec(
                "DROP VIEW TouchEvent; DROP TABLE TouchEventData; DROP TABLE TouchEventSpan; DROP TRIGGER "
                "RunLogGoesWithItsRun; "
                + form.sql);
            old.exec(
                "INSERT INTO TouchEvent(run, finger, phase, x, y, t, pressure) VALUES (1, 0, 'down', 5, 6, "
                "0, 0.5), (2, 1, 'down', 7, 8, 1, NULL), (1, 0, 'move', 9, 10, 2, NULL), (2, 1, 'up', 11, "
                "12, 3, NULL), (1, 0, 'up', 13, 14, 4, NULL)");
        }
        // Opening the file is the whole conversion: the checks that follow look at the new layout
        // without a further call.
        AccessBBDD db(dir.path().string());
        EXPECT_EQ(
            rowsOf(file, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%Touch%'"), "");
        // Run 1's rows are rowids 1, 3 and 5, run 2's 2 and 4.
        EXPECT_EQ(rowsOf(file, "SELECT run, firstRowid, lastRowid FROM TouchEventSpan ORDER BY run"),
            "1,1,5;2,2,4;");
        // Rowids, order and values must be unchanged, and the view must still show phases as
        // words. The empty fields at the row ends are NULL pressure and size.
        EXPECT_EQ(rowsOf(file, "SELECT rowid, run, finger, phase, x, y, t, pressure, size FROM TouchEvent"),
            "1,1,0,down,5.0,6.0,0.0,0.5,;2,2,1,down,7.0,8.0,1.0,,;3,1,0,move,9.0,10.0,2.0,,;"
            "4,2,1,up,11.0,12.0,3.0,,;5,1,0,up,13.0,14.0,4.0,,;");
        // The table itself now holds numbers: down is 0, move 1 and up 2, so down, down, move, up,
        // up reads 0,0,1,2,2.
        EXPECT_EQ(rowsOf(file, "SELECT group_concat(phase) FROM TouchEventData"), "0,0,1,2,2;");
        auto samples = db.selectTouchLog(1).value();
        ASSERT_EQ(samples.size(), 3u);
        EXPECT_EQ(samples[1].phase, TouchSample::Phase::Move);
        EXPECT_EQ(samples[2].phase, TouchSample::Phase::Up);
        EXPECT_EQ(samples[2].x, 13);
        EXPECT_FLOAT_EQ(samples[0].pressure.value_or(-1), 0.5f);
        EXPECT_EQ(fingersAndTimes(db.selectTouchLog(2).value()), "1@1 1@3 ");

        // Run 1's range, 1 to 5, encloses rows 2 and 4 of run 2. The deletion has to match the run
        // as well as the range, or run 2 would lose its log.
        ASSERT_TRUE(db.deleteEjercicio(sesion, 1));
        EXPECT_EQ(rowsOf(file, "SELECT rowid FROM TouchEvent"), "2;4;");
        EXPECT_EQ(fingersAndTimes(db.selectTouchLog(2).value()), "1@1 1@3 ");
    }
}
