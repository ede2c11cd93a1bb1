#include "platform/services/PdfDocument.h"

#include "platform/services/Log.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

using Platform::PdfDocument;
using Testing::pdfInfo;
using Testing::pdfText;
using Testing::runTool;

namespace {

std::string picture(Testing::TempDir const& dir, std::string const& name, int w, int h, char const* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(237, 25, 109));
    auto path = dir.file(name);
    EXPECT_TRUE(image.save(QString::fromStdString(path), format));
    return path;
}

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
        PdfDocument pdf("Marevo", "TORVEX", false);
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_TRUE(pdf.addPicture(jpeg, 40, 1035));
        EXPECT_GT(pdf.addCaptionCell(title("Informe de dudodación de la mano"), 60, 2655), 46);
        EXPECT_TRUE(pdf.addPicture(png, 1670, 2465));
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_GT(pdf.addCaptionCell(title("Flexo-extensión"), 60, 2655), 0);
        ASSERT_TRUE(pdf.save(path));
    }
    EXPECT_EQ(pdfInfo(path, "Pages"), "2");
    EXPECT_EQ(pdfInfo(path, "Page size"), "1920 x 2715 pts");
    EXPECT_EQ(pdfInfo(path, "Title"), "Marevo");
    EXPECT_EQ(pdfInfo(path, "Author"), "TORVEX");

    auto fonts = runTool("pdffonts", { path });
    EXPECT_NE(fonts.find("Helvetica-Bold"), std::string::npos) << fonts;
    // name, type "Type 1", encoding "WinAnsi", then emb sub uni: "no no no".
    EXPECT_NE(fonts.find("Type 1            WinAnsi          no  no  no"), std::string::npos) << fonts;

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

TEST(PdfDocument, APictureThatCannotBeUsedFailsTheDocumentAndWritesNothing)
{
    Testing::TempDir dir;
    std::filesystem::create_directory(dir.file("folder"));
    Testing::writeFile(dir.file("notes.jpg"), "these are not the bytes of a picture");
    Testing::writeFile(dir.file("cut.jpg"), std::string("\xFF\xD8\xFF\xE0", 4));
    // A whole picture cut after its headers and part of its scan: Qt shows it with a
    // warning, but the report would carry invalid data.
    auto whole = Testing::readFile(picture(dir, "whole.jpg", 1840, 920, "JPEG"));
    Testing::writeFile(dir.file("half.jpg"), whole.substr(0, whole.size() / 2));
    for (auto bad : { dir.file("missing.jpg"), dir.file("folder"), dir.file("notes.jpg"), dir.file("cut.jpg"),
             dir.file("half.jpg") }) {
        SCOPED_TRACE(bad);
        auto path = dir.file("report.pdf");
        Testing::writeFile(path, "an earlier good report");
        PdfDocument pdf("Marevo", "TORVEX", false);
        ASSERT_TRUE(pdf.addPage(1920, 2715));
        EXPECT_FALSE(pdf.addPicture(bad, 0, 0));
        EXPECT_FALSE(pdf.ok());
        EXPECT_FALSE(pdf.save(path));
        EXPECT_EQ(Testing::readFile(path), "an earlier good report");
    }
}

TEST(PdfDocument, AFolderThatCannotBeWrittenLeavesNoFile)
{
    Testing::TempDir dir;
    PdfDocument pdf("Marevo", "TORVEX", false);
    ASSERT_TRUE(pdf.addPage(100, 100));
    auto path = dir.file("no-such-folder/report.pdf");
    EXPECT_FALSE(pdf.save(path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PdfDocument, TextOutsideTheStandardEncodingShowsAsQuestionMarks)
{
    struct Case {
        char const* utf8;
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
        bool lossless = !c.lossless;
        EXPECT_EQ(PdfDocument::toWinAnsi(c.utf8, &lossless), c.winAnsi) << c.utf8;
        EXPECT_EQ(lossless, c.lossless) << c.utf8;
    }
}
