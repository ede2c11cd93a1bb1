/*
 * Breaks a sync on purpose by stopping the server, cutting the connection, killing the process or
 * filling the disk, then lets an undisturbed sync finish the work. Faults at a known point come
 * from the step observer, a callback that the sync calls with the name of the step it has reached.
 * After the first three kinds of fault, expectEverythingOnce compares the row counts of the
 * server, the tablet and a fresh second tablet. The last test runs the program itself and checks
 * its exit code and its one line of output.
 */
#include "core/AccessBBDD.h"
#include "core/ClinicSync.h"
#include "sync/ClinicSeed.h"
#include "sync/PgServer.h"
#include "sync/ServerTest.h"
#include "sync/SyncTablet.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using Testing::PgServer;
using Testing::SyncTablet;
using Outcome = ClinicSync::Outcome;

namespace {

class ClinicSyncFaultsTest : public Testing::ServerTest {
protected:
    // The observer is static and its lambdas capture a test's locals by reference. Clearing it
    // here covers a test that a failed ASSERT ended early.
    void TearDown() override { ClinicSync::setStepObserver({}); }

    // A clinic's worth of rows on one tablet: patients with sessions of a few runs each.
    static void seed(SyncTablet& t, int patients, int sessionsEach)
    {
        // The first result field tells the runs apart: patient 1, session 2, run 0 stores
        // "120;0.5;0.25;1;". This holds for up to 10 sessions each.
        for (int p = 0; p < patients; ++p) {
            int id = t.addPatient(t.name + " patient " + std::to_string(p));
            for (int s = 0; s < sessionsEach; ++s) {
                int session = t.addSession(id);
                for (int r = 0; r < 3; ++r)
                    t.addRun(session, r, std::to_string(p * 100 + s * 10 + r) + ";0.5;0.25;1;");
            }
        }
    }
    std::string serverCount(std::string const& sql) const
    {
        auto out = server.admin(sql);
        // The tool's output ends in a line break, which would spoil the comparison with a bare
        // number.
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
    // Every row once on the server, on a and on a fresh tablet b, and both files whole.
    void expectEverythingOnce(SyncTablet& a, int patients, int sessions, int runs)
    {
        // This tablet starts empty, so whatever it holds after the sync came from the server. A
        // failed ASSERT leaves just this helper and not the calling test, so call it last.
        SyncTablet b("tablet-b", server);
        auto pulled = b.sync();
        ASSERT_EQ(pulled.outcome, Outcome::Done) << pulled.message;
        // Three patients must read "3 3"; a row stored twice under one guid would read "4 3".
        EXPECT_EQ(serverCount("SELECT count(*) || ' ' || count(DISTINCT guid) FROM marevo.patient"),
            std::to_string(patients) + " " + std::to_string(patients));
        EXPECT_EQ(serverCount("SELECT count(*) FROM marevo.session"), std::to_string(sessions));
        EXPECT_EQ(serverCount("SELECT count(*) FROM marevo.run"), std::to_string(runs));
        for (auto* t : { &a, &b }) {
            EXPECT_EQ(t->one("SELECT count(*) FROM User"), std::to_string(patients)) << t->name;
            EXPECT_EQ(t->one("SELECT count(*) FROM Sesion"), std::to_string(sessions)) << t->name;
            EXPECT_EQ(t->one("SELECT count(*) FROM Ejercicio"), std::to_string(runs)) << t->name;
            EXPECT_EQ(t->one("PRAGMA integrity_check"), "ok") << t->name;
        }
        // IS NOT also counts rows where the mark is NULL, which <> would pass over.
        EXPECT_EQ(a.one("SELECT count(*) FROM Ejercicio WHERE actualizado IS NOT 1"), "0");
    }
};

} // namespace

TEST_F(ClinicSyncFaultsTest, AServerStoppedMidPushLosesNothingAndDoublesNothing)
{
    SyncTablet a("tablet-a", server);
    seed(a, 3, 2);
    ClinicSync::setStepObserver([&](char const* step) {
        if (std::string(step) == "push:runs")
            server.stopImmediately();
    });
    // The kind of failure is left open here; the sync just may not report success.
    auto cut = a.sync();
    EXPECT_NE(cut.outcome, Outcome::Done);
    // Otherwise the retry would stop the restarted server again at the same step.
    ClinicSync::setStepObserver({});
    // A run marked 1 now would count as delivered although the push was cut.
    EXPECT_EQ(a.one("SELECT count(*) FROM Ejercicio WHERE actualizado IS 1"), "0");
    ASSERT_TRUE(server.start());
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    // 3 patients x 2 sessions x 3 runs.
    expectEverythingOnce(a, 3, 6, 18);
}

TEST_F(ClinicSyncFaultsTest, AConnectionDroppedAfterTheServerCommittedIsPushedAgainWithoutDoubles)
{
    SyncTablet a("tablet-a", server);
    seed(a, 2, 2);
    // The server has committed, but the tablet never hears of it: its marks stay 0.
    ClinicSync::setStepObserver([&](char const* step) {
        // The exception leaves through sync() itself, so whatever the tablet does after this step
        // is skipped.
        if (std::string(step) == "push:committed")
            throw std::runtime_error("the connection is gone");
    });
    EXPECT_THROW(a.sync(), std::runtime_error);
    // The second attempt pushes the same rows again and is cut as well, this time by the server
    // ending the tablet user's connections. The third attempt has to cope with both.
    ClinicSync::setStepObserver([&](char const* step) {
        if (std::string(step) == "push:sessions")
            server.admin(
                "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = 'marevo_tablet'");
    });
    auto dropped = a.sync();
    // Here the exact outcome matters: a connection lost midway is to be told apart from other
    // failures.
    EXPECT_EQ(dropped.outcome, Outcome::Dropped) << dropped.message;
    ClinicSync::setStepObserver({});
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    // 2 patients x 2 sessions = 4 sessions, x 3 runs = 12.
    expectEverythingOnce(a, 2, 4, 12);
}

TEST_F(ClinicSyncFaultsTest, ASyncProcessKilledAtRandomPointsEndsWithEveryRowOnce)
{
    SyncTablet a("tablet-a", server);
    seed(a, 40, 5);
    // The child is a separate program and learns the server from this file, not from the
    // SyncTablet object.
    Testing::writeFile(a.folder() + "/settings.ini",
        "[General]\nclinicServer=" + server.tabletConnection() + "\ntabletName=tablet-a\n");
    // The fixed seed repeats the same delays on each execution; the step that a delay hits still
    // depends on the machine's speed.
    std::mt19937 random(20261225);
    std::uniform_int_distribution<int> delayMs(0, 150);
    for (int trial = 0; trial < 8; ++trial) {
        pid_t child = ::fork();
        // If execl fails, _exit ends the child at once. Returning instead would let a second copy
        // of the test carry on with the same files and server.
        if (child == 0) {
            ::execl(MAREVO_BINARY, MAREVO_BINARY, "--data-dir", a.folder().c_str(), "--sync", (char*)nullptr);
            ::_exit(127);
        }
        // Both extremes are welcome: after 0 ms the program may not have started, after 150 ms it
        // may be done.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Checked after each kill, so a damaged file is pinned to its trial.
        EXPECT_EQ(a.one("PRAGMA integrity_check"), "ok") << "trial " << trial;
    }
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    // 40 patients x 5 sessions x 3 runs.
    expectEverythingOnce(a, 40, 200, 600);
}

TEST_F(ClinicSyncFaultsTest, AFullDiskWhilePullingKeepsTheTabletWholeAndTheNextSyncCompletes)
{
    SyncTablet a("tablet-a", server);
    // 20 patients x 5 sessions x 2 runs, each run with a touch log of 50 events.
    Testing::seedClinic(a.folder(), "a", 20, 5, 2, 50);
    ASSERT_EQ(a.sync().outcome, Outcome::Done);
    SyncTablet b("tablet-c", server);
    // A row of the tablet's own, to show that the failed pull takes nothing away.
    b.addPatient("Already here");
    b.exec("CREATE TABLE IF NOT EXISTS TouchEvent(run INTEGER, finger INTEGER, phase TEXT, x REAL, y REAL, t "
           "REAL, "
           "pressure REAL, size REAL)");
    // Room for the sync's own tables and a page or two, not for a clinic's rows.
    auto full = b.sync(40);
    EXPECT_EQ(full.outcome, Outcome::DiskFull) << full.message;
    // What the tablet had stays, and no run was stored without its global id.
    EXPECT_EQ(b.one("SELECT count(*) FROM User WHERE nombre = 'Already here'"), "1");
    // Counts runs that lack a SyncRow entry. Zero also fits a pull that stored no runs at all.
    EXPECT_EQ(
        b.one("SELECT count(*) FROM Ejercicio e WHERE NOT EXISTS (SELECT 1 FROM SyncRow r WHERE r.kind = "
              "'Ejercicio' AND r.localId = e.rowid)"),
        "0");
    EXPECT_EQ(b.one("PRAGMA integrity_check"), "ok");
    // The same tablet goes on from what the failed sync left, now without the size argument.
    auto later = b.sync();
    ASSERT_EQ(later.outcome, Outcome::Done) << later.message;
    // a's 20 patients and b's own; 20 x 5 sessions; 20 x 5 x 2 runs; 200 x 50 events.
    EXPECT_EQ(b.one("SELECT count(*) FROM User"), "21");
    EXPECT_EQ(b.one("SELECT count(*) FROM Sesion"), "100");
    EXPECT_EQ(b.one("SELECT count(*) FROM Ejercicio"), "200");
    EXPECT_EQ(b.one("SELECT count(*) FROM TouchEvent"), "10000");
    EXPECT_EQ(b.one("PRAGMA integrity_check"), "ok");
}

TEST_F(ClinicSyncFaultsTest, TheCommandLineSaysInOneLineWhyASyncFailed)
{
    SyncTablet a("tablet-a", server);
    seed(a, 1, 1);
    // Each call rewrites settings.ini whole, so no setting carries over from the case before.
    // Error output is merged in, as the checks cover everything printed.
    auto run = [&](std::string const& settings, int& code) {
        Testing::writeFile(a.folder() + "/settings.ini", "[General]\n" + settings);
        std::string command = std::string(MAREVO_BINARY) + " --data-dir " + a.folder() + " --sync 2>&1";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[512];
        // A line longer than the buffer arrives in pieces, which are joined here.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        // pclose waits for the program and returns a wait status, from which the macro takes the
        // exit code.
        code = WEXITSTATUS(::pclose(pipe));
        return out;
    };
    int code = -1;
    auto synced = run("clinicServer=" + server.tabletConnection() + "\n", code);
    EXPECT_EQ(code, 0) << synced;
    // seed(a, 1, 1) makes 3 runs for its single session. Nothing is pulled, as the server held no
    // rows from elsewhere.
    EXPECT_EQ(synced,
        "marevo: synced: pushed 1 patients, 1 sessions, 3 runs; pulled 0 patients, 0 sessions, 0 runs\n");
    auto unreachable = run("clinicServer=\"host=127.0.0.1 port=1 dbname=marevo user=marevo_tablet\"\n", code);
    EXPECT_EQ(code, 1);
    // Just the beginning is fixed; the reason after the colon comes from the failed connection.
    EXPECT_EQ(
        unreachable.rfind("marevo: sync failed (server unreachable): the clinic server is unreachable: ", 0),
        0u)
        << unreachable;
    // Connection errors can span several lines, but the command must print one.
    EXPECT_EQ(std::count(unreachable.begin(), unreachable.end(), '\n'), 1);
    auto none = run("", code);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(none,
        "marevo: sync failed (not configured): no clinic server is set (clinicServer in settings.ini)\n");
}
