/*
 * Writes small scenario files, runs them through ScenarioRunner and compares the reason given for
 * each refusal. Messages start with the path and, for a fault in one line, its number.
 */
#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(ScenarioRunnerInput, FilesThatHoldNoRunnableScenarioFailWithTheirReason)
{
    Testing::TempDir data;
    Testing::TempDir scripts;
    Application app({ data.path().string(), "", true });
    Platform::ScenarioRunner runner(app.engine());

    // The long line is a comment followed by a valid step, so the size limit must hold even for
    // text that would be skipped.
    std::string longLine = "# " + std::string(1024 * 1024, 'x') + "\nframes 1\n";
    struct Case {
        char const* name;
        std::string content;
        bool ok;
        std::string message;
    };
    // The byte-order mark is a literal of its own because the "f" of "frames" would otherwise be
    // read as a further hex digit of \xBF. The NUL case passes an explicit length, since a plain C
    // string would end at "fra".
    Case const cases[] = {
        { "empty", "", false, ": the scenario holds no step" },
        { "comments and blank lines only", "# nothing\n\n   \n", false, ": the scenario holds no step" },
        { "a byte-order mark",
            "\xEF\xBB\xBF"
            "frames 1\r\nexpect scene S1login\r\n",
            true, "" },
        { "a line over 1 MB", longLine, false, ":1: the line is longer than 1 MB" },
        { "a NUL byte", std::string("frames 1\nfra\0mes 1\n", 20), false, ":2: the line holds a NUL byte" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = scripts.file("case.scn");
        Testing::writeFile(path, c.content);
        auto result = runner.runFile(path);
        EXPECT_EQ(result.ok, c.ok) << result.message;
        if (!c.ok) {
            EXPECT_EQ(result.message, path + c.message);
        }
    }

    auto folder = runner.runFile(scripts.path().string());
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.message, scripts.path().string() + ": is a folder, not a scenario file");

    // This device never ends and never yields a newline, so the runner has to refuse it without
    // waiting for the end of the line.
    auto zeros = runner.runFile("/dev/zero");
    EXPECT_FALSE(zeros.ok);
    EXPECT_EQ(zeros.message, "/dev/zero:1: the line holds a NUL byte");
}
