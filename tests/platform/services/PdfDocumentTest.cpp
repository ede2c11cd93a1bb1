/*
 * Builds PDF documents, saves them to a temporary folder and reads them back with outside tools
 * such as qpdf, so the result is judged by other programs and not by the writer itself. A page is
 * added first, then pictures, titles or text, and last the document is saved. When a picture or
 * font cannot be used, the call returns false and the document stays failed: its later save is
 * refused and an earlier file at that path is left alone. Measuring and wrapping text work on a
 * document without pages.
 */
#include "platform/services/PdfDocument.h"

#include "platform/services/Log.h"
#include "support/PdfTools.h"
#include "support/SmallMount.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

using Platform::PdfDocument;
using Testing::pdfInfo;
using Testing::pdfText;
using Testing::runTool;

namespace {

// Paints one flat colour and lets Qt encode it in the given format, so each test makes its own
// sound picture. The check is an EXPECT because an ASSERT cannot be used in a function that
// returns a value: if the save fails, the test is marked as failed but the path still comes back.
std::string picture(Testing::TempDir const& dir, std::string const& name, int w, int h, char const* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(237, 25, 109));
    auto path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return path;
}

// Sets the four fields these tests depend on and leaves the rest of the cell at its defaults. At
// size 46 a width of 900 is too narrow for the long title of the first test, which makes it wrap.
PdfDocument::CaptionCell title(std::string text)
{
    PdfDocument::CaptionCell cell;
    cell.text = std::move(text);
    cell.width = 900;
    cell.fontSize = 46;
    cell.padding = 15;
    return cell;
}

} // namespace

TEST(PdfDocument, WritesPagesPicturesAndAccentedTitlesThatTheStandardToolsAccept)
{
    Testing::TempDir dir;
    auto jpeg = picture(dir, "shot.jpg", 1840, 920, "JPEG");
    auto png = picture(dir, "logo.png", 200, 200, "PNG");
    auto path = dir.file("report.pdf");
    {
        // The document lives in a block of its own, so the checks below read a finished file after
        // the object is gone.
        PdfDocument pdf("Marevo", "TORVEX", false);
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_TRUE(pdf.addPicture(jpeg, 40, 1035));
        // The result has to exceed 46, the font size of the cell. For the short title on the
        // second page any positive result will do.
        EXPECT_GT(pdf.addCaptionCell(title("Informe de dudodación de la mano"), 60, 2655), 46);
        EXPECT_TRUE(pdf.addPicture(png, 1670, 2465));
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_GT(pdf.addCaptionCell(title("Flexo-extensión"), 60, 2655), 0);
        ASSERT_TRUE(pdf.save(path));
    }
    // The size shows that addPage() takes points: 1920 and 2715 go in and come back unchanged.
    EXPECT_EQ(pdfInfo(path, "Pages"), "2");
    EXPECT_EQ(pdfInfo(path, "Page size"), "1920 x 2715 pts");
    EXPECT_EQ(pdfInfo(path, "Title"), "Marevo");
    EXPECT_EQ(pdfInfo(path, "Author"), "TORVEX");

    // The house font's bold, embedded as a subset.
    auto fonts = Testing::pdfFontLines(path);
    // Both titles share one font, so a single line is expected. This is an ASSERT because the next
    // checks index fonts[0].
    ASSERT_EQ(fonts.size(), 1u);
    // In a PDF the name of a subset font carries a tag and a plus sign in front, hence the search
    // for "+" before the name.
    EXPECT_NE(fonts[0].find("+OpenSans-Bold"), std::string::npos) << fonts[0];
    EXPECT_NE(fonts[0].find(" yes yes "), std::string::npos) << fonts[0];

    // Starting at -1 keeps a run that never sets the status from passing as a success.
    int status = -1;
    auto check = runTool("qpdf", { "--check", path }, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;

    auto text = pdfText(path);
    EXPECT_NE(text.find("Flexo-extensión"), std::string::npos) << text;
    // The long title wraps inside its 900-unit cell, but every word is there.
    for (auto word : { "Informe", "dudodación", "mano" })
        EXPECT_NE(text.find(word), std::string::npos) << text;
}

// Every bad picture gets its own document, because a failure lasts for the life of the document.
// The three refusals are checked in turn: addPicture(), ok() and save().
TEST(PdfDocument, APictureThatCannotBeUsedFailsTheDocumentAndWritesNothing)
{
    Testing::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    Testing::writeFile(dir.file("notes.jpg"), "these are not the bytes of a picture");
    // These four bytes begin as a JPEG file does and then stop, so a check of the first bytes
    // alone would accept them.
    Testing::writeFile(dir.file("cut.jpg"), std::string("\xFF\xD8\xFF\xE0", 4));
    // A whole picture cut after its headers and part of its scan: Qt shows it with a
    // warning, but the report would carry invalid data.
    auto whole = Testing::readFile(picture(dir, "whole.jpg", 1840, 920, "JPEG"));
    Testing::writeFile(dir.file("half.jpg"), whole.substr(0, whole.size() / 2));
    for (auto bad : { dir.file("missing.jpg"), dir.file("folder"), dir.file("notes.jpg"), dir.file("cut.jpg"),
             dir.file("half.jpg") }) {
        SCOPED_TRACE(bad);
        auto path = dir.file("report.pdf");
        // Written anew in each round, so each failed save is tested against an intact earlier
        // file.
        Testing::writeFile(path, "an earlier good report");
        PdfDocument pdf("Marevo", "TORVEX", false);
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_FALSE(pdf.addPicture(bad, 0, 0));
        EXPECT_FALSE(pdf.ok());
        EXPECT_FALSE(pdf.save(path));
        EXPECT_EQ(Testing::readFile(path), "an earlier good report");
    }
}

// The same path is tried again and again while the file behind it changes, which shows that an
// earlier good result is not reused for other contents.
TEST(PdfDocument, APictureCheckedOnceIsCheckedAgainWhenTheFileChanges)
{
    Testing::TempDir dir;
    auto path = picture(dir, "shot.jpg", 1840, 920, "JPEG");
    auto whole = Testing::readFile(path);
    // Each call makes a new document, so a refusal cannot come from the failed state of the one
    // before. The page comes first, and if it fails the picture is not tried. Nothing is saved
    // here.
    auto placed = [&] {
        PdfDocument pdf("Marevo", "TORVEX", false);
        return pdf.addPage(595, 842) && pdf.addPicture(path, 0, 0, 0.3f);
    };
    // The whole file must pass first; otherwise the refusals below would prove nothing about the
    // cuts.
    ASSERT_TRUE(placed());
    // Cut in place, and then replaced by a cut file, as another program might leave it.
    {
        // The block closes the file before placed() reads it. Resizing changes the same file in
        // place, while the rename further down puts another file under the same name.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(static_cast<qint64>(whole.size() / 2)));
    }
    EXPECT_FALSE(placed());
    Testing::writeFile(dir.file("cut.jpg"), whole.substr(0, whole.size() / 3));
    std::filesystem::rename(dir.file("cut.jpg"), path);
    EXPECT_FALSE(placed());
    // A file remembered whole when it was written, then cut, is refused too.
    Testing::writeFile(path, whole);
    PdfDocument::rememberWhole(path);
    ASSERT_TRUE(placed());
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Just the last 100 bytes go, so the headers and nearly all of the picture data are still
        // there and the loss is at the very end.
        ASSERT_TRUE(file.resize(static_cast<qint64>(whole.size() - 100)));
    }
    EXPECT_FALSE(placed());
}

TEST(PdfDocument, AFolderThatCannotBeWrittenLeavesNoFile)
{
    Testing::TempDir dir;
    PdfDocument pdf("Marevo", "TORVEX", false);
    ASSERT_TRUE(pdf.addPage(100, 100));
    auto path = dir.file("no-such-folder/report.pdf");
    // The document itself is sound, so this failure comes from the missing parent folder alone.
    EXPECT_FALSE(pdf.save(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Uses a real, tiny file system to get both failures from the operating system. Each failure has
// its own document, so the second message cannot be a leftover of the first.
TEST(PdfDocument, AFullDiskAndAReadOnlyFolderAreNamedAsSuch)
{
    Testing::TempDir dir;
    Testing::SmallMount disk(dir.file("Reports_PDF"), "size=256k");
    if (!disk.mounted)
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    auto path = disk.path + "/report.pdf";
    // The disk is filled before the save, so that even a one-page document finds no room.
    disk.fill();
    PdfDocument full("Marevo", "TORVEX", false);
    ASSERT_TRUE(full.addPage(100, 100));
    EXPECT_FALSE(full.save(path));
    EXPECT_EQ(full.error(), "cannot write " + path + ": the disk is full");

    // The filler goes while the disk can still be written; after the remount it could not be
    // removed. With space free again, the second failure can only be about the read-only state.
    std::filesystem::remove(disk.path + "/filler");
    ASSERT_TRUE(disk.remountReadOnly());
    PdfDocument readOnly("Marevo", "TORVEX", false);
    ASSERT_TRUE(readOnly.addPage(100, 100));
    EXPECT_FALSE(readOnly.save(path));
    EXPECT_EQ(readOnly.error(), "cannot write " + path + ": the folder is read-only");
}

TEST(PdfDocument, TextWrapsAtSpacesAndWithinAWordOnlyWhenItMust)
{
    PdfDocument pdf("Marevo", "TORVEX", false);
    PdfDocument::TextStyle style { 10, false };
    // Widths are given as multiples of this measured word, so the expectations do not depend on
    // the exact metrics of the font. At 2.5 words, two words and a space fit and three words do
    // not.
    float const word = pdf.textWidth("abcdefghij", style);
    ASSERT_GT(word, 0);
    // Two words fit a line of two and a half words; the third goes below.
    EXPECT_EQ(pdf.wrapText("abcdefghij abcdefghij abcdefghij", style, word * 2.5f),
        (std::vector<std::string> { "abcdefghij abcdefghij", "abcdefghij" }));
    // A line feed starts a line; an empty paragraph stays as an empty line.
    EXPECT_EQ(pdf.wrapText("uno\n\ndós", style, 500), (std::vector<std::string> { "uno", "", "dós" }));
    // A word longer than the line is cut between letters, never inside a letter.
    auto cut = pdf.wrapText("ñññññññññññññññññññññññññññññ", style, pdf.textWidth("ñññññ", style));
    // Each ñ takes two bytes in UTF-8, so a cut made by counting bytes could split one. The 0.01
    // below allows for rounding in the float widths.
    ASSERT_GE(cut.size(), 5u);
    for (auto const& line : cut)
        EXPECT_LE(pdf.textWidth(line, style), pdf.textWidth("ñññññ", style) + 0.01f) << line;
    // Empty text gives one empty line, not an empty list.
    EXPECT_EQ(pdf.wrapText("", style, 100), (std::vector<std::string> { "" }));
    // The ellipsis counts towards the limit: the shortened text is measured with it included. Text
    // that already fits, like "Ana", comes back without one.
    auto fitted = pdf.fitText("María José Fernández-Castañeda", style, word * 2);
    EXPECT_TRUE(fitted.ends_with("…")) << fitted;
    EXPECT_LE(pdf.textWidth(fitted, style), word * 2);
    EXPECT_EQ(pdf.fitText("Ana", style, word * 2), "Ana");
    EXPECT_TRUE(pdf.ok());
}

TEST(PdfDocument, AMissingHouseFontFailsTheDocumentAndAMissingFallbackDoesNot)
{
    Testing::TempDir dir;
    // Starting from the real set and replacing single paths leaves the other fonts usable, so each
    // half of the test has a known cause.
    auto fonts = Platform::PdfFontFiles::house();
    fonts.fallbackRegular = dir.file("none.ttf");
    fonts.fallbackBold = dir.file("none.ttf");
    {
        PdfDocument pdf("Marevo", "TORVEX", false, fonts);
        ASSERT_TRUE(pdf.addPage(595, 842));
        EXPECT_TRUE(pdf.addText("Արամ and Ana", { 10, false }, 20, 700));
        EXPECT_TRUE(pdf.save(dir.file("boxes.pdf")));
        // Without a fallback font the Armenian letters can still be read back as text from the
        // file.
        EXPECT_NE(pdfText(dir.file("boxes.pdf")).find("Արամ and Ana"), std::string::npos);
    }
    // The { 10, false } style draws with the regular font, so this is the file whose loss counts.
    // The fallbacks are still missing too, but the first half has shown that this does no harm.
    fonts.regular = dir.file("none.ttf");
    PdfDocument pdf("Marevo", "TORVEX", false, fonts);
    ASSERT_TRUE(pdf.addPage(595, 842));
    // The missing font is reported when text is added, not when the page is, and the message names
    // the file.
    EXPECT_FALSE(pdf.addText("Ana", { 10, false }, 20, 700));
    EXPECT_NE(pdf.error().find("none.ttf"), std::string::npos) << pdf.error();
    EXPECT_FALSE(pdf.save(dir.file("nothing.pdf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("nothing.pdf")));
}

TEST(PdfDocument, TextOutsideTheStandardEncodingShowsAsQuestionMarks)
{
    struct Case {
        char const* utf8;
        // Some literals are split in two because a hex escape takes in all the hex digits that
        // follow: "\xD1and" would read the "a" as part of the number.
        char const* winAnsi;
        bool lossless;
    } const cases[] = {
        { "Coordinación", "Coordinaci\xF3n", true },
        { "Ñandú – 5 €",
            "\xD1"
            "and\xFA \x96 5 \x80",
            true },
        { "Łódź",
            "?\xF3"
            "d?",
            false },
        { "名前", "??", false },
    };
    for (auto const& c : cases) {
        // Starts as the opposite of the expected answer, so the function has to set the flag in
        // both cases. A replacement stands for a character, not a byte: "名前" is six bytes and
        // gives two question marks.
        bool lossless = !c.lossless;
        EXPECT_EQ(PdfDocument::toWinAnsi(c.utf8, &lossless), c.winAnsi) << c.utf8;
        EXPECT_EQ(lossless, c.lossless) << c.utf8;
    }
}
