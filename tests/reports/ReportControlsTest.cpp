/*
 * Drives the results screen by pressing its buttons and checks what comes out: the PDF and its
 * snapshots, the exported and shared files, and the notices shown on failure. Each test builds a
 * PantallaConFilas from stored result rows, sets up files or database rows the screen must find,
 * opens the screen with abrir(), and then presses. Making a report runs over many frames: the tabs
 * are captured under a cover, then the PDF is written, so hastaElFinal() has to run before results
 * are read. Failures are provoked with real obstacles, such as a file standing where a folder
 * should be.
 */
#include "reports/ReportControls.h"

#include "platform/services/FileSender.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "reports/DrawingViewer.h"
#include "reports/GeneralSharing.h"
#include "reports/SessionReport.h"
#include "reports/TabSnapshots.h"
#include "support/PantallaConFilas.h"
#include "support/PdfTools.h"

#include <QImage>
#include <algorithm>
#include <filesystem>

using Platform::Log;
using Testing::PantallaConFilas;

namespace {

// The component is dereferenced unchecked, so abrir() must have put the screen up before the first
// call.
ReportControls& controles(PantallaConFilas& s)
{
    return *s.objeto("Canvas").get<ReportControls>();
}

// The cover is already gone while the report is being written, so waiting for the cover alone
// would stop too early. The limit of 600 frames turns a report that never ends into failed
// expectations instead of a hung test.
void hastaElFinal(PantallaConFilas& s)
{
    for (int i = 0; i < 600 && (controles(s).report->running() || s.visible("Oclusion")); ++i)
        s.frames(1);
}

// Gives bare file names, sorted because directory_iterator promises no order. It throws if the
// folder does not exist.
std::vector<std::string> ficheros(std::string const& carpeta)
{
    std::vector<std::string> out;
    for (auto const& e : std::filesystem::directory_iterator(carpeta))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(ReportControls, ASessionWithoutRowsGivesOnePageAndNoEarlierPatientsSnapshots)
{
    PantallaConFilas s({});
    // What an earlier patient's report left in the shared snapshot folder.
    std::filesystem::create_directories(s.dir.file("Imagenes"));
    // Leaves 0_image.jpg to 3_image.jpg. A report with one page must overwrite the first and
    // remove the other three.
    for (int i = 0; i < 4; ++i)
        Testing::writeFile(s.dir.file("Imagenes/" + std::to_string(i) + "_image.jpg"), "earlier patient");
    s.abrir();
    s.pulsar("buttonPrintDudodation");
    hastaElFinal(s);
    ASSERT_TRUE(controles(s).report->pdfDone) << controles(s).report->failure;
    EXPECT_EQ(ficheros(s.dir.file("Imagenes")), (std::vector<std::string> { "0_image.jpg" }));
    // The planted file holds plain text, which loads as a null image of width 0, so the width also
    // proves that the snapshot was taken anew.
    QImage shot(QString::fromStdString(s.dir.file("Imagenes/0_image.jpg")));
    EXPECT_EQ(shot.width(), 1840);
    auto pdf = s.dir.file("Reports_PDF/Ana Pérez_Dudodation_05_03_2021-14_07.pdf");
    EXPECT_EQ(Testing::pdfInfo(pdf, "Pages"), "1");
    EXPECT_NE(Testing::pdfText(pdf).find("Marevo report"), std::string::npos);
    EXPECT_TRUE(s.visible("panelsGO[0]")) << "the patient page is shown again";
    EXPECT_FALSE(s.visible("popupSaved"));
    EXPECT_EQ(s.texto("rutaGuardada"), "Saved to: " + pdf);
}

TEST(ReportControls, TheReportHeadsItsPagesWithTheArmOfTheSessionShown)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    // The session shown assessed the left arm; the arm last chosen in this run was the right.
    s.sql("update Sesion set brazo = 'I' where idSesion = " + std::to_string(s.idSesion()));
    // Database and running state now disagree, so the heading reveals which of them the report
    // follows.
    s.estado().usuarioActual.brazo = "D";
    s.abrir();
    s.pulsar("buttonPrintDudodation");
    hastaElFinal(s);
    ASSERT_TRUE(controles(s).report->pdfDone) << controles(s).report->failure;
    auto text = Testing::pdfText(controles(s).report->reportPath());
    EXPECT_NE(text.find("Left arm"), std::string::npos) << text;
    EXPECT_EQ(text.find("Right arm"), std::string::npos) << text;
}

TEST(ReportControls, PressesWhileTheReportIsMadeAreIgnored)
{
    PantallaConFilas s({ { 0, "10;1;" }, { 5, "21.5;3;1;1;" } });
    s.abrir();
    Log::beginCapture();
    s.pulsar("buttonPrintDudodation");
    // The cover takes every press during the captures.
    EXPECT_TRUE(s.visible("Oclusion"));
    // pressAt() answers with a non-empty text when the press does not reach the object, here
    // because the cover lies over it.
    EXPECT_NE(s.runner.pressAt(s.objeto("buttonPrintDudodation")), "");
    s.frames(10);
    // The next press only tests something if the captures are over and the writing is not, hence
    // the fatal assertion.
    ASSERT_TRUE(controles(s).report->running());
    s.pulsar("buttonPrintDudodation"); // while the report is written
    EXPECT_FALSE(s.visible("Oclusion")) << "no second capture starts";
    EXPECT_TRUE(Log::contains("a report is still being written; the press is ignored"));
    hastaElFinal(s);
    auto const& lines = Log::captured();
    // One line is logged for each report opened at the end, so a second report started by the
    // extra press would count 2.
    auto opened = std::count_if(lines.begin(), lines.end(),
        [](std::string const& l) { return l.find("would open the file") != std::string::npos; });
    EXPECT_EQ(opened, 1);
    // The patient's page and one for each of the two exercises.
    EXPECT_EQ(Testing::pdfInfo(controles(s).report->reportPath(), "Pages"), "3");
}

TEST(ReportControls, ShareSendsTheSessionsStoredFile)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    auto csv = s.dir.file("Ana Pérez_05_03_2021.csv");
    Testing::writeFile(csv, "Nombre;\nAna;\n");
    // The path is stored with the session before the screen opens; sharing must hand over this
    // very file.
    ASSERT_TRUE(s.estado().acceso->setPath(csv, s.idSesion()));
    s.abrir();
    s.pulsar("bCompartir");
    s.frames(1);
    auto const& handed = controles(s).sharing->sender().handed();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].at(1), csv);
}

TEST(ReportControls, AReportThatCannotBeWrittenSaysWhyOnTheScreen)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    // A plain file with the folder's name keeps the folder from being created.
    Testing::writeFile(s.dir.file("Reports_PDF"), "a file where the folder should be");
    s.abrir();
    s.pulsar("buttonPrintDudodation");
    hastaElFinal(s);
    EXPECT_TRUE(controles(s).report->pdfFailed);
    EXPECT_TRUE(s.visible("avisoInforme"));
    EXPECT_FALSE(s.visible("rutaGuardada"));
    EXPECT_FALSE(s.visible("popupSaved"));
    // rfind() with position 0 only matches at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(s.texto("avisoInformeTexto").rfind("The report could not be written: ", 0), 0u);
    s.pulsar("OcultarAviso(avisoInforme)");
    EXPECT_FALSE(s.visible("avisoInforme"));
}

TEST(ReportControls, TheDrawingTabIsCapturedOnlyOnceItsDrawingsHaveLoaded)
{
    // The viewer starts loading the drawings as the screen opens; a report asked for at
    // once must wait for them rather than put a half-loaded viewer in the report.
    PantallaConFilas s({ { 4, "0.4;0.3;0.5;0.7;1;1;1;1;0;1;1;1;1;/nowhere/M.png;;/nowhere/S.png;;" } });
    s.abrir();
    auto& c = controles(s);
    // Without a load in progress here the test would pass without having waited for anything.
    ASSERT_TRUE(c.viewer->loading());
    // Starts as true so that a capture that never happens fails the test too.
    bool loadingWhenCaptured = true;
    auto report = c.snapshots->onCaptured;
    // Wraps the screen's own handler to note the viewer's state at the moment of capture, then
    // passes the paths on; without that call no PDF would be made.
    c.snapshots->onCaptured = [&](TabSnapshots::Paths const& paths) {
        loadingWhenCaptured = c.viewer->loading();
        report(paths);
    };
    s.pulsar("buttonPrintDudodation");
    hastaElFinal(s);
    EXPECT_FALSE(loadingWhenCaptured);
    ASSERT_TRUE(c.report->pdfDone) << c.report->failure;
    EXPECT_EQ(Testing::pdfInfo(c.report->reportPath(), "Pages"), "2");
}

TEST(ReportControls, TheBarsNoticesHideTheEarlierPathBeneathThem)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    s.abrir();
    s.pulsar("bExportar");
    // With an empty label, blanking it would change no pixel and the checks below would pass for
    // nothing.
    ASSERT_NE(s.texto("rutaGuardada"), "");
    // Compares the picture with and without the label's text: if no pixel differs, the notice
    // covers the path completely. The copy keeps the first picture apart from later drawing, and
    // the text is put back for the next steps.
    auto const pathBeneathShowsThrough = [&s] {
        QImage const withPath = s.engine().framebuffer().copy();
        auto* label = s.objeto("rutaGuardada").get<Platform::Label>();
        std::string const kept = label->text();
        label->setText("");
        bool const differs = s.engine().framebuffer() != withPath;
        label->setText(kept);
        return differs;
    };

    // An export that fails after one that worked.
    std::string const folder = s.dir.file("Reports_Excel");
    std::filesystem::remove_all(folder);
    Testing::writeFile(folder, "not a folder");
    s.pulsar("bExportar");
    ASSERT_TRUE(s.visible("avisoExportacion"));
    EXPECT_FALSE(pathBeneathShowsThrough()) << "the failed export's notice";
    // With the obstacle gone the export works again, so a path lies beneath the next notice as
    // well.
    std::filesystem::remove(folder);
    s.pulsar("bExportar");

    // A share with no mail program to hand the file to.
    auto csv = s.dir.file("Ana Pérez_05_03_2021.csv");
    Testing::writeFile(csv, "Nombre;\nAna;\n");
    ASSERT_TRUE(s.estado().acceso->setPath(csv, s.idSesion()));
    controles(s).sharing->sender().setProgram(s.dir.file("no-such-mail-program"));
    s.pulsar("bCompartir");
    s.frames(2);
    ASSERT_TRUE(s.visible("avisoCompartir"));
    EXPECT_FALSE(pathBeneathShowsThrough()) << "the share's notice";
}

TEST(ReportControls, AfterAFailedReportAnExportShowsItsPath)
{
    PantallaConFilas s({ { 0, "10;1;" } });
    Testing::writeFile(s.dir.file("Reports_PDF"), "a file where the folder should be");
    s.abrir();
    s.pulsar("buttonPrintDudodation");
    hastaElFinal(s);
    ASSERT_TRUE(controles(s).report->pdfFailed);
    s.pulsar("bExportar");
    // The failed report hides the path label, so the export has to show it again and not just
    // change its text.
    EXPECT_TRUE(s.visible("rutaGuardada"));
    EXPECT_EQ(s.texto("rutaGuardada"),
        "Saved to: " + s.dir.file("Reports_Excel/Ana Pérez_Dudodation_05_03_2021-14_07.csv"));
}
