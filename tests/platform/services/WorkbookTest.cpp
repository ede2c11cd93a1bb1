/*
 * Writes workbooks, reads them back with a separate reader and compares types, texts, formats and
 * sheet names. Sheets are added first, and the index that addSheet() returns is passed to the
 * calls that fill cells. Input that the format cannot hold is adapted, as with sheet names and
 * control characters, or left out with a log line, as with impossible numbers and dates. A save
 * that fails reports its reason through error() and leaves what was at the path.
 */
#include "platform/services/Workbook.h"

#include "platform/services/Log.h"
#include "support/TestSupport.h"
#include "support/WorkbookReader.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using Platform::Workbook;

TEST(Workbook, CellsReadBackWithTheirTypesAndTextIsNeverAFormula)
{
    Testing::TempDir dir;
    auto path = dir.file("results.xlsx");
    Workbook book;
    auto results = book.addSheet("Results");
    auto runs = book.addSheet("Tapping");
    book.setText(results, 0, 0, "Name", true);
    // Text that looks like a formula or a number, here and in "+34 600", must come back with the
    // text type "s".
    book.setText(results, 0, 1, "=1+2;\"Ana\"");
    book.setText(results, 1, 0, "+34 600");
    book.setText(results, 1, 1,
        "Pérez\tÑ\x01"
        "x");
    book.setNumber(results, 2, 0, 1.125);
    book.setNumber(results, 2, 1, 0.9, "0.0");
    // The fields run from year to second, which the reader gives back as 2021-04-02T09:05:00; the
    // format string affects the display alone.
    book.setDate(results, 3, 0, { 2021, 4, 2, 9, 5, 0 }, "dd/mm/yyyy hh:mm");
    book.setColumnWidth(results, 1, 24);
    book.setNumber(runs, 0, 3, 7);
    ASSERT_TRUE(book.save(path)) << book.error();

    auto read = Testing::readWorkbook(path);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.sheets.size(), 2u);
    EXPECT_EQ(read.sheets[0].name, "Results");
    EXPECT_EQ(read.sheets[1].name, "Tapping");
    auto const& s = read.sheets[0];
    struct Expected {
        int row, column;
        char const* type;
        char const* text;
    };
    for (auto const& e : std::initializer_list<Expected> {
             { 0, 0, "s", "Name" },
             { 0, 1, "s", "=1+2;\"Ana\"" },
             { 1, 0, "s", "+34 600" },
             // The control character would make the file unreadable; it shows as a space.
             { 1, 1, "s", "Pérez\tÑ x" },
             { 2, 0, "n", "1.125" },
             { 2, 1, "n", "0.9" },
             { 3, 0, "d", "2021-04-02T09:05:00" },
         }) {
        // A cell that was not written has no entry, so the pointer is checked before it is used.
        auto const* cell = s.at(e.row, e.column);
        ASSERT_NE(cell, nullptr) << e.row << "," << e.column;
        EXPECT_EQ(cell->type, e.type) << e.text;
        EXPECT_EQ(cell->text, e.text);
    }
    EXPECT_TRUE(s.at(0, 0)->bold);
    EXPECT_FALSE(s.at(0, 1)->bold);
    EXPECT_EQ(s.at(2, 1)->numberFormat, "0.0");
    EXPECT_EQ(s.at(3, 0)->numberFormat, "dd/mm/yyyy hh:mm");
    EXPECT_NEAR(s.widths.at(1), 24, 1);
    EXPECT_EQ(read.sheets[1].textAt(0, 3), "7");
}

// All cases go into one workbook, so their order matters: a name gets " (2)" because an earlier
// row took it, and upper and lower case count as equal.
TEST(Workbook, SheetNamesAreMadeAcceptableAndKeptApart)
{
    Testing::TempDir dir;
    auto path = dir.file("names.xlsx");
    Workbook book;
    struct Case {
        char const* wanted;
        char const* got;
        // The suffix is kept whole and the name gives way, counted in characters and not bytes.
        // With " 1", 29 characters of the name remain, 31 in all. When that name is taken, " 1"
        // and " (2)" need 6, so 25 remain. The suffix is cleaned like the name: " /2" becomes "
        // _2".
        char const* suffix = "";
    };
    Case const cases[] = {
        { "Pinch [1/2]: a*b?", "Pinch _1_2__ a_b_" },
        { "pinch [1/2]: a*b?", "pinch _1_2__ a_b_ (2)" },
        { "'quoted'", "quoted" },
        { "", "Sheet" },
        // 31 characters at most, the suffix included.
        { "Flexion-extension of every finger", "Flexion-extension of every fing" },
        { "Flexion-extension of every finger!", "Flexion-extension of every (2)" },
        // A repetition's number stays whole; the name before it is shortened.
        { "Movimientos analíticos de los dedos", "Movimientos analíticos de los 1", " 1" },
        { "Movimientos analíticos de los dedos", "Movimientos analíticos de 1 (2)", " 1" },
        { "Pinch", "Pinch _2", " /2" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(book.sheetName(book.addSheet(c.wanted, c.suffix)), c.got) << c.wanted;
    ASSERT_TRUE(book.save(path)) << book.error();
    auto read = Testing::readWorkbook(path);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.sheets.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(read.sheets[i].name, cases[i].got);
}

// Two numbers and three dates are refused, which makes five log lines; the valid 2 adds none. The
// refused cells are missing from the sheet altogether, so a single cell is read back.
TEST(Workbook, ValuesWithoutACellAreLeftEmptyWithALogLine)
{
    Testing::TempDir dir;
    auto path = dir.file("empty.xlsx");
    Workbook book;
    auto sheet = book.addSheet("Data");
    Platform::Log::beginCapture();
    book.setNumber(sheet, 0, 0, std::numeric_limits<double>::quiet_NaN());
    book.setNumber(sheet, 0, 1, std::numeric_limits<double>::infinity());
    // A 30th of February, a 25th hour and a year before the file format's dates.
    book.setDate(sheet, 0, 2, { 2021, 2, 30, 10, 0, 0 });
    book.setDate(sheet, 0, 3, { 2021, 3, 1, 25, 0, 0 });
    book.setDate(sheet, 0, 5, { 1850, 1, 1, 0, 0, 0 });
    book.setNumber(sheet, 0, 4, 2);
    EXPECT_EQ(Platform::Log::captured().size(), 5u);
    ASSERT_TRUE(book.save(path)) << book.error();
    auto read = Testing::readWorkbook(path);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.sheets[0].cells.size(), 1u);
    EXPECT_EQ(read.sheets[0].textAt(0, 4), "2");
}

TEST(Workbook, AFailedSaveKeepsTheEarlierFileAndSaysWhy)
{
    Testing::TempDir dir;
    Workbook book;
    book.setText(book.addSheet("Data"), 0, 0, "x");

    // The parent folder does not exist. The path must appear both in the error and in the log.
    auto missing = dir.file("no-such-folder/book.xlsx");
    Platform::Log::beginCapture();
    EXPECT_FALSE(book.save(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_NE(book.error().find(missing), std::string::npos);
    EXPECT_TRUE(Platform::Log::contains(missing));

    // A folder where the file should go is never replaced.
    auto folder = dir.file("book.xlsx");
    std::filesystem::create_directory(folder);
    // The file inside shows that the folder was neither emptied nor replaced.
    Testing::writeFile(folder + "/inside.txt", "kept");
    EXPECT_FALSE(book.save(folder));
    EXPECT_EQ(Testing::readFile(folder + "/inside.txt"), "kept");
}

TEST(Workbook, AWorkbookWithoutSheetsStillOpens)
{
    Testing::TempDir dir;
    auto path = dir.file("blank.xlsx");
    Workbook book;
    ASSERT_TRUE(book.save(path)) << book.error();
    auto read = Testing::readWorkbook(path);
    ASSERT_TRUE(read.ok) << read.error;
    // The xlsx format needs at least one sheet, so save() supplies one when none was added.
    ASSERT_EQ(read.sheets.size(), 1u);
}
