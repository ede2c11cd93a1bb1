#include "core/AccessBBDD.h"
#include "core/TouchLog.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

int count(std::string const& path, std::string const& sql)
{
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    SQLite::Statement q(db, sql);
    q.executeStep();
    return q.getColumn(0).getInt();
}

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
    EXPECT_FLOAT_EQ(samples[0].pressure.value_or(-1), 0.5f);
    EXPECT_FLOAT_EQ(samples[0].size.value_or(-1), 40.f);
    EXPECT_FALSE(samples[1].pressure);
    EXPECT_TRUE(db.selectTouchLog(bare).value().empty());
    EXPECT_EQ(count(file, "SELECT count(*) FROM TouchEvent WHERE phase NOT IN ('down', 'move', 'up')"), 0);

    auto quality = db.selectRunQuality(sesion).value();
    ASSERT_EQ(quality.size(), 1u);
    auto const& q = quality.at(run);
    EXPECT_EQ(q.stalledFrames, 2);
    EXPECT_DOUBLE_EQ(q.longestStallMs, 83.5);
    EXPECT_NEAR(q.density, 192.772f, 1e-3);
    EXPECT_FALSE(q.densityMeasured);
    EXPECT_EQ(q.ignoredTouches, 1);
    EXPECT_FALSE(q.fingertips);

    // Deleting the exercise's runs takes their logs along, and a later run that gets the
    // same rowid starts with none.
    ASSERT_TRUE(db.deleteEjercicios(sesion, 0));
    EXPECT_EQ(count(file, "SELECT count(*) FROM TouchEvent"), 0);
    EXPECT_EQ(count(file, "SELECT count(*) FROM RunQuality"), 0);
    long long again = db.createEjercicio(Ejercicio(0, sesion, "1;1;0.2;0.2;"), 0);
    EXPECT_TRUE(db.selectTouchLog(again).value().empty());
    EXPECT_TRUE(db.selectRunQuality(sesion).value().empty());

    // So does deleting the patient.
    auto second = twoTaps();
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
        other.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON TouchEvent BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    auto log = twoTaps();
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
        TouchSample s { i % 10, i % 3 == 0 ? TouchSample::Phase::Down : TouchSample::Phase::Move,
            static_cast<float>(i), static_cast<float>(1000 - i), 2.0 * i };
        if (i % 2)
            s.pressure = 0.25f;
        log.samples.push_back(s);
    }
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
