/*
 * Sends a message whose file name is full of shell syntax through a small script that records its
 * arguments. The arguments that arrive must equal the list the sender builds, and a marker file
 * must not appear.
 */
#include "platform/services/FileSender.h"

#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using Platform::FileSender;

TEST(FileSender, ANameWithQuotesAndSemicolonsReachesTheProgramAsOneArgumentAndRunsNothing)
{
    Testing::EngineFixture f;
    // A stand-in for the mail program that writes down every argument it was given.
    auto received = f.dir.file("received.txt");
    auto standIn = f.dir.file("fake-xdg-email");
    // The script writes to a ".part" file and renames it at the end, so the wait loop below cannot
    // find a half written list.
    Testing::writeFile(standIn,
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + received + ".part'\nmv '"
            + received + ".part' '" + received + "'\n");
    std::filesystem::permissions(standIn, std::filesystem::perms::owner_all);

    // This path comes into being only if a shell runs one of the touch commands in the name: after
    // the quote and semicolon, in $( ) or in backticks.
    std::string const trap = f.dir.file("pwned");
    FileSender::Message message;
    message.path
        = f.dir.file("José \"Pepe\"; touch " + trap + "; $(touch " + trap + ") `touch " + trap + "`.csv");
    message.mimeType = "text/csv";
    message.subject = "ORVEL - Tessivo Dudodation - Results";
    message.title = message.subject;
    message.text = "it's \"quoted\"; $HOME";
    auto expected = FileSender::arguments(message);
    EXPECT_EQ(expected,
        (std::vector<std::string> {
            "--attach", message.path, "--subject", message.subject, "--body", message.text }));

    FileSender sender(*f.services);
    sender.setProgram(standIn);
    auto result = sender.send(message);
    ASSERT_EQ(result.outcome, FileSender::Outcome::Handed) << result.detail;
    // The result can come back before the script is done, so this waits up to 500 times 20 ms,
    // about 10 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(received); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string lines;
    for (auto const& a : expected)
        lines += a + "\n";
    EXPECT_EQ(Testing::readFile(received), lines);
    EXPECT_FALSE(std::filesystem::exists(trap)) << "nothing in the name was run";
}
