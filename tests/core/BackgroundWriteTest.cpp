#include "core/AccessBBDD.h"
#include "core/TouchLog.h"
#include "support/HeldWorker.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using OpenState = AccessBBDD::OpenState;
using Testing::HeldWorker;

namespace {

struct Folder {
    Testing::TempDir dir;
    std::string data() const { return dir.path().string(); }
    std::string dbPath() const { return dir.file("dudodacionManos.db"); }
    int count(std::string const& sql) const
    {
        SQLite::Database db(dbPath(), SQLite::OPEN_READONLY);
        return db.execAndGet(sql).getInt();
    }
    void exec(std::string const& sql) const
    {
        SQLite::Database db(dbPath(), SQLite::OPEN_READWRITE);
        db.exec(sql);
    }
    // A patient with an open session, as the hub finds them; the session's id.
    int session() const
    {
        AccessBBDD db(data());
        int user = db.createUser("Ana", "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
        return db.createSesion(std::to_string(user), "0;", "D", 0, "01/01/2024 10:00", 0);
    }
};

std::shared_ptr<TouchLog const> threeTouches()
{
    auto log = std::make_shared<TouchLog>();
    using P = TouchSample::Phase;
    log->samples
        = { { 0, P::Down, 100, 100, 5 }, { 0, P::Move, 110, 100, 21.7 }, { 0, P::Up, 110, 100, 38.3 } };
    log->quality.density = 160;
    return log;
}

struct Result {
    long long run { -1 };
    bool finished { false };
};

// Sends a tapping run to be written on the worker; `told` gets what is handed back.
bool send(AccessBBDD& db, int sesion, std::shared_ptr<TouchLog const> log, bool finishSession,
    std::optional<Result>& told)
{
    return db.createEjercicioInBackground(Ejercicio(0, sesion, "2;1;0.1;0.1;0.3;"), 0, std::move(log),
        finishSession, [&told](long long run, bool finished) {
            told = Result { run, finished };
        });
}

// Scribbles over every page after the first, as another program might, and counts the
// change so that a connection open on the file reads it again.
std::string damage(std::string const& path)
{
    auto bytes = Testing::readFile(path);
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    bytes[27] = static_cast<char>(bytes[27] + 1);
    Testing::writeFile(path, bytes);
    return bytes;
}

} // namespace

// The run, its touch log and the session's finished mark are written on the worker, on a
// connection of its own: nothing is in the file when the call returns, everything is once
// the worker has run, and the caller hears of it only when the result is handed back.
TEST(BackgroundWrite, ARunIsWrittenOnTheWorkerAndToldWhenHandedBack)
{
    Folder f;
    int sesion = f.session();
    AccessBBDD db(f.data());
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    std::optional<Result> told;
    ASSERT_TRUE(send(db, sesion, threeTouches(), true, told));
    ASSERT_EQ(worker.jobs.size(), 1u);
    EXPECT_EQ(db.backgroundWrites(), 1);
    EXPECT_EQ(f.count("select count(*) from Ejercicio"), 0) << "written before the worker ran";

    worker.work(0);
    EXPECT_EQ(f.count("select count(*) from Ejercicio"), 1);
    EXPECT_EQ(f.count("select count(*) from TouchEvent"), 3);
    EXPECT_EQ(f.count("select count(*) from RunQuality"), 1);
    EXPECT_EQ(f.count("select finalizado from Sesion"), 1);
    EXPECT_FALSE(told) << "told before the result was handed back";

    worker.jobs.at(0).second();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->run, f.count("select rowid from Ejercicio"));
    EXPECT_TRUE(told->finished);
    EXPECT_EQ(db.backgroundWrites(), 0);
    // This connection reads what the worker's wrote.
    ASSERT_EQ(db.selectEjercicio(sesion, 0).size(), 1u);
    EXPECT_EQ(db.selectTouchLog(told->run).value().size(), 3u);
}

// A run whose log cannot be written is not stored either; a session mark that fails keeps
// the run stored, as the two separate writes on this thread did.
TEST(BackgroundWrite, ARefusedLogStoresNothingAndARefusedMarkStillStoresTheRun)
{
    struct Case {
        char const* trigger;
        bool stored;
    };
    for (auto c : { Case { "BEFORE INSERT ON TouchEventData", false },
             Case { "BEFORE UPDATE OF finalizado ON Sesion", true } }) {
        SCOPED_TRACE(c.trigger);
        Folder f;
        int sesion = f.session();
        f.exec(
            std::string("CREATE TRIGGER refuse ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
        AccessBBDD db(f.data());
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner());
        std::optional<Result> told;
        ASSERT_TRUE(send(db, sesion, threeTouches(), true, told));
        worker.finish(0);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->run > 0, c.stored);
        EXPECT_FALSE(told->finished);
        EXPECT_EQ(f.count("select count(*) from Ejercicio"), c.stored ? 1 : 0);
        EXPECT_EQ(f.count("select count(*) from TouchEvent"), c.stored ? 3 : 0);
        EXPECT_EQ(f.count("select finalizado from Sesion"), 0);
        EXPECT_EQ(db.openState(), OpenState::Open);
    }
}

// Damage that the worker meets, in the write itself or in the integrity check that had to
// come first, closes the file as damaged, copied aside and left byte for byte, as damage
// met on this thread does.
TEST(BackgroundWrite, DamageMetOnTheWorkerClosesTheFileAsDamaged)
{
    for (bool checkPending : { false, true }) {
        SCOPED_TRACE(checkPending ? "met by the check that runs first" : "met by the write");
        Folder f;
        int sesion = f.session();
        AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs,
            checkPending ? AccessBBDD::Check::Deferred : AccessBBDD::Check::AtOpen);
        ASSERT_EQ(db.integrityPending(), checkPending);
        HeldWorker worker;
        db.setBackgroundRunner(worker.runner());
        std::optional<Result> told;
        ASSERT_TRUE(send(db, sesion, threeTouches(), true, told));
        auto bytes = damage(f.dbPath());
        worker.finish(0);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->run, 0);
        EXPECT_EQ(db.openState(), OpenState::Damaged);
        EXPECT_FALSE(db.integrityPending());
        ASSERT_FALSE(db.damagedCopy().empty());
        EXPECT_EQ(Testing::readFile(db.damagedCopy()), bytes);
        EXPECT_TRUE(Testing::readFile(f.dbPath()) == bytes) << "the damaged file was written into";
        EXPECT_FALSE(db.createEjercicioInBackground(Ejercicio(0, sesion, "1;1;0;0;"), 0, nullptr, false, {}))
            << "a damaged file takes no further write";
    }
}

// With its deferred check still to come, a sound file gets the check on the worker first,
// then the write; the check's finding is handed over with the result.
TEST(BackgroundWrite, ADeferredCheckRunsOnTheWorkerBeforeTheWrite)
{
    Folder f;
    int sesion = f.session();
    AccessBBDD db(f.data(), AccessBBDD::defaultBusyTimeoutMs, AccessBBDD::Check::Deferred);
    ASSERT_TRUE(db.integrityPending());
    HeldWorker worker;
    db.setBackgroundRunner(worker.runner());
    std::optional<Result> told;
    ASSERT_TRUE(send(db, sesion, nullptr, false, told));
    worker.finish(0);
    ASSERT_TRUE(told);
    EXPECT_GT(told->run, 0);
    EXPECT_FALSE(db.integrityPending());
    EXPECT_EQ(db.openState(), OpenState::Open);
    EXPECT_EQ(f.count("select count(*) from TouchEvent"), 0) << "a run without a log stores none";
}
