/*
 * Checks that a write either replaces the whole target or leaves the old content as it was, with
 * no extra file beside it. Each disk test works in its own temporary folder and looks at both the
 * content read back and the number of entries, because a stray temporary file would show only in
 * that number. The remaining tests cover how text is cleaned and shortened for file names, where
 * lengths are bytes of UTF-8 and not letters.
 */
#include "platform/services/AtomicFile.h"

#include "platform/services/FileNames.h"
#include "platform/services/Log.h"
#include "support/TestSupport.h"

#include <QIODevice>
#include <filesystem>
#include <gtest/gtest.h>

using Platform::AtomicFile;
using Platform::FileNames;

namespace {

// Looks at the top level only, so a subfolder counts as one entry and its content is not seen. A
// folder that does not exist makes the iterator throw.
std::size_t filesIn(std::filesystem::path const& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] auto const& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingElse)
{
    Testing::TempDir dir;
    auto path = dir.file("a.csv");
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    ASSERT_TRUE(AtomicFile::write(path, std::string(100000, 'x')));
    EXPECT_EQ(Testing::readFile(path), std::string(100000, 'x'));
    // Going from 100000 bytes to none shows that old content is dropped, not just overwritten from
    // the start.
    ASSERT_TRUE(AtomicFile::write(path, ""));
    EXPECT_EQ(Testing::readFile(path), "");
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndNamesThePath)
{
    Testing::TempDir dir;
    auto path = dir.file("report.pdf");
    Testing::writeFile(path, "old");

    Platform::Log::beginCapture();
    // The callback hands over some bytes before it reports failure, so this covers a write that
    // breaks off half way, not one that never began.
    EXPECT_FALSE(AtomicFile::writeWith(path, [](QIODevice& device) {
        device.write("half of the new");
        return false;
    }));
    EXPECT_TRUE(Platform::Log::contains(path));
    EXPECT_EQ(Testing::readFile(path), "old");
    EXPECT_EQ(filesIn(dir.path()), 1u);

    // The parent folder does not exist. The count of 1 afterwards shows that the failed write did
    // not create it either.
    auto missing = dir.file("no-such-folder/x.csv");
    Platform::Log::beginCapture();
    EXPECT_FALSE(AtomicFile::write(missing, "x"));
    EXPECT_TRUE(Platform::Log::contains(missing));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(AtomicFile, ANameOfTheLongestLengthIsWritten)
{
    Testing::TempDir dir;
    // The 4 bytes left free are for ".csv", so the full name has exactly the longest length. A
    // temporary name made by adding to the target's name would be too long and fail here.
    std::string name(Platform::FileNames::maxFileNameBytes - 4, 'n');
    auto path = dir.file(name + ".csv");
    ASSERT_TRUE(AtomicFile::write(path, "whole"));
    EXPECT_EQ(Testing::readFile(path), "whole");
    EXPECT_EQ(filesIn(dir.path()), 1u);
    // One byte over the limit has to fail and leave the earlier file alone.
    EXPECT_FALSE(AtomicFile::write(dir.file(name + "x.csv"), "too long"));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(FileNames, SafePartReplacesWhatFileSystemsAndShellsTreatSpecially)
{
    EXPECT_EQ(FileNames::safePart("a/b\\c;d:e*f?g\"h<i>j|k"), "a_b_c_d_e_f_g_h_i_j_k");
    // The zero byte is added as a char because a C string literal would end at it. Tab, line feed,
    // zero and 0x7f each turn into one underscore, hence the two at the end.
    EXPECT_EQ(FileNames::safePart(std::string("tab\there\nnul") + '\0' + "\x7f"), "tab_here_nul__");
    EXPECT_EQ(FileNames::safePart("José Núñez 12.3"), "José Núñez 12.3");
}

TEST(FileNames, FitNameCutsOnACharacterBoundary)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string expected;
    };
    std::string alpha = "α"; // two bytes
    std::string euro = "€"; // three bytes
    // A limit of 5 holds two alphas (4 bytes) and half of the third, so the odd byte is left
    // unused. "a" and the euro sign need 4 bytes, so a limit of 3 keeps just "a".
    Case cases[] = {
        { "short", 10, "short" },
        { "exactly", 7, "exactly" },
        { "abcdef", 3, "abc" },
        { alpha + alpha + alpha, 5, alpha + alpha },
        { alpha + alpha + alpha, 4, alpha + alpha },
        { "a" + euro, 3, "a" },
        { "a" + euro, 4, "a" + euro },
        { euro, 0, "" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(FileNames::fitName(c.text, c.maxBytes), c.expected) << c.text << " in " << c.maxBytes;

    std::string greek;
    for (int i = 0; i < 110; ++i)
        greek += "λ";
    // The text has 220 bytes and byte 200 falls between two letters, so the limit must be filled
    // completely.
    auto fitted = FileNames::fitName(greek, 200);
    EXPECT_EQ(fitted.size(), 200u);
    EXPECT_EQ(fitted, greek.substr(0, 200));
}

TEST(AtomicFile, OnlyLeftoversOlderThanTheGivenAgeAreRemoved)
{
    Testing::TempDir dir;
    Testing::writeFile(dir.file(".marevo-abc123.part"), "killed half way");
    Testing::writeFile(dir.file("patient.csv"), "kept");
    Testing::writeFile(dir.file("notes.part"), "not ours");
    EXPECT_EQ(AtomicFile::removeLeftovers(dir.path().string()), 0) << "it may be another copy's write";
    // With an age of 0 the file written a moment ago qualifies. "notes.part" has the same ending
    // but not the prefix, so it stays along with "patient.csv".
    EXPECT_EQ(AtomicFile::removeLeftovers(dir.path().string(), 0), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file(".marevo-abc123.part")));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}
