#include "core/ClinicSync.h"
#include "support/TestSupport.h"
#include "sync/ClinicSeed.h"
#include "sync/PgServer.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using Testing::PgServer;

// Twenty tablets of 500 sessions each sync into one server at the same moment, each as
// a process of its own: every session and run reaches the server once. Each tablet's time
// is printed for the record; no time is asserted.
TEST(ClinicSyncLoad, TwentyTabletsAtOnceLeaveEverySessionOnTheServerOnce)
{
    PgServer server;
    if (!server.cannotRunHere().empty())
        GTEST_SKIP() << server.cannotRunHere();
    ASSERT_TRUE(server.ok()) << server.failure();
    constexpr int tablets = 20, patientsEach = 50, sessionsEach = 10, runsEach = 2, eventsEach = 20;
    std::vector<std::unique_ptr<Testing::TempDir>> folders;
    for (int t = 0; t < tablets; ++t) {
        folders.push_back(std::make_unique<Testing::TempDir>());
        auto folder = folders.back()->path().string();
        Testing::seedClinic(
            folder, "tablet " + std::to_string(t), patientsEach, sessionsEach, runsEach, eventsEach);
        server.writePassfile(folder);
        Testing::writeFile(folder + "/settings.ini",
            "[General]\nclinicServer=" + server.tabletConnection() + "\ntabletName=tablet-"
                + std::to_string(t) + "\n");
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (auto const& f : folders) {
        pid_t child = ::fork();
        if (child == 0) {
            std::string folder = f->path().string();
            // The one line of the command goes to /dev/null; the outcome is the exit code.
            std::freopen("/dev/null", "w", stdout);
            ::execl(MAREVO_BINARY, MAREVO_BINARY, "--data-dir", folder.c_str(), "--sync", (char*)nullptr);
            ::_exit(127);
        }
        children.push_back(child);
    }
    std::vector<double> seconds(tablets, 0);
    for (int done = 0; done < tablets; ++done) {
        int status = 0;
        pid_t child = ::wait(&status);
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int t = 0; t < tablets; ++t) {
            if (children[t] == child) {
                seconds[t] = elapsed;
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "tablet " << t;
            }
        }
    }
    for (int t = 0; t < tablets; ++t)
        std::printf("sync-load tablet-%d: %.2f s\n", t, seconds[t]);
    // 20 tablets x 50 patients; x 10 sessions = 10,000; x 2 runs = 20,000.
    EXPECT_EQ(server.admin("SELECT count(*), count(DISTINCT guid) FROM marevo.patient"), "1000|1000\n");
    EXPECT_EQ(server.admin("SELECT count(*), count(DISTINCT guid) FROM marevo.session"), "10000|10000\n");
    EXPECT_EQ(server.admin("SELECT count(*), count(DISTINCT guid) FROM marevo.run"), "20000|20000\n");
    EXPECT_EQ(server.admin("SELECT count(*) FROM marevo.run WHERE extras IS NULL"), "0\n");
}
