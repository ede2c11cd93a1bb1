#include "reports/SessionReport.h"

#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "reports/pdfBuilder.h"
#include "support/EngineFixture.h"
#include "support/PdfTools.h"

#include <QColor>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

using Platform::Log;
using Testing::pdfInfo;
using Testing::pdfText;

namespace {

// A report routine and its builder on one object, with snapshots of every tab on disk.
struct Informe : Testing::EngineFixture {
    SessionReport* report { nullptr };
    pdfBuilder* builder { nullptr };
    Platform::Label* ruta { nullptr };
    Platform::Label* motivo { nullptr };
    Platform::Object* aviso { nullptr };
    SessionReport::Paths snapshots;
    Usuario paciente;
    std::vector<bool> finished;

    Informe()
    {
        auto& root = engine->sceneRoot();
        auto& screen = root.addChild("Canvas");
        builder = &screen.add<pdfBuilder>();
        report = &screen.add<SessionReport>();
        ruta = &root.addChild("rutaGuardada").add<Platform::Label>();
        aviso = &root.addChild("avisoInforme");
        motivo = &aviso->addChild("avisoInformeTexto").add<Platform::Label>();
        aviso->setActive(false);
        report->builder = builder;
        report->savedPathLabel = ruta;
        report->failureNotice = aviso;
        report->failureText = motivo;
        report->savedWord = "Saved to: ";
        report->failedWord = "The report could not be written: ";
        report->onFinished = [this](bool written) { finished.push_back(written); };
        std::filesystem::create_directories(dir.file("Imagenes"));
        for (int i = 0; i < 4; ++i) {
            QImage shot(1840, 920, QImage::Format_RGB32);
            shot.fill(QColor(40 * i, 120, 200));
            snapshots[i] = dir.file("Imagenes/" + std::to_string(i) + "_image.jpg");
            EXPECT_TRUE(shot.save(QString::fromStdString(snapshots[i]), "JPEG", 75));
        }
        paciente.nombre = "Ana Pérez";
        paciente.fechaSesion = "05/03/2021 14:07";
        frames(1);
    }

    std::string path() const { return dir.file("Reports_PDF/Ana Pérez_Dudodation_05_03_2021-14_07.pdf"); }

    // Runs the report to its end: it checks at once, then every two seconds.
    void run(std::array<bool, 6> done, int leng = 0)
    {
        report->exerciseDone = done;
        report->leng = leng;
        report->ShowsReportPosturography(paciente, snapshots);
        for (int i = 0; i < 400 && report->running(); ++i)
            frames(1);
        ASSERT_FALSE(report->running()) << "the report never finished";
    }
};

} // namespace

TEST(SessionReport, PagesFollowTheExercisePairsWithTitlesInEitherLanguage)
{
    struct Case {
        std::array<bool, 6> done;
        int leng;
        char const* pages;
        std::vector<char const*> titles;
    } const cases[] = {
        { {}, 0, "1", { "Marevo report" } },
        { {}, 1, "1", { "Informe de dudodación de la mano" } },
        { { false, false, false, false, false, true }, 0, "2", { "Marevo report", "Coordination" } },
        { { false, false, false, false, false, true }, 1, "2", { "Informe de dudodación", "Coordinación" } },
        { { true, true, true, true, true, true }, 0, "4",
            { "Marevo report", "Tapping", "Flexo-extension", "Coordination" } },
        { { false, true, true, false, true, false }, 1, "4",
            { "Informe", "Toques", "Flexo-extensión", "Coordinación" } },
        { { true, false, false, false, false, false }, 1, "2", { "Informe", "Toques" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string("pages ") + c.pages + ", language " + std::to_string(c.leng));
        Informe f;
        f.run(c.done, c.leng);
        ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
        EXPECT_EQ(f.finished, (std::vector<bool> { true }));
        EXPECT_EQ(pdfInfo(f.path(), "Pages"), c.pages);
        EXPECT_EQ(pdfInfo(f.path(), "Page size"), "1920 x 2715 pts");
        auto text = pdfText(f.path());
        std::size_t at = 0;
        for (auto const* title : c.titles) {
            auto found = text.find(title, at);
            EXPECT_NE(found, std::string::npos) << title << " in order, in:\n" << text;
            at = found == std::string::npos ? at : found;
        }
        // Titles of pairs without results are not there.
        if (!c.done[0] && !c.done[1]) {
            EXPECT_EQ(text.find(c.leng == 1 ? "Toques" : "Tapping"), std::string::npos);
        }
        EXPECT_EQ(f.ruta->text(), "Saved to: " + f.path());
        EXPECT_TRUE(Log::contains("would open the file " + f.path()));
    }
}

TEST(SessionReport, TheFontIsTheStandardHelveticaBoldAndTheFilePassesQpdf)
{
    Informe f;
    f.run({ true, true, true, true, true, true }, 1);
    auto fonts = Testing::runTool("pdffonts", { f.path() });
    EXPECT_NE(
        fonts.find("Helvetica-Bold                       Type 1            WinAnsi          no  no  no"),
        std::string::npos)
        << fonts;
    int status = -1;
    auto check = Testing::runTool("qpdf", { "--check", f.path() }, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_EQ(pdfInfo(f.path(), "Title"), "Marevo");
    EXPECT_EQ(pdfInfo(f.path(), "Author"), "TORVEX");

    // The background lies under all four pages but is stored once.
    std::istringstream images(Testing::runTool("pdfimages", { "-list", f.path() }));
    std::set<std::string> backgrounds;
    int pages = 0;
    for (std::string line; std::getline(images, line);) {
        std::istringstream words(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        words >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
        if (width == "1920" && height == "2715") {
            ++pages;
            backgrounds.insert(object);
        }
    }
    EXPECT_EQ(pages, 4);
    EXPECT_EQ(backgrounds.size(), 1u);
}

TEST(SessionReport, ASecondReportOfTheSessionReplacesTheFirst)
{
    Informe f;
    f.run({ true, false, false, false, false, false });
    ASSERT_EQ(pdfInfo(f.path(), "Pages"), "2");
    f.run({ true, false, true, false, true, false });
    EXPECT_EQ(pdfInfo(f.path(), "Pages"), "4");
    std::vector<std::string> files;
    for (auto const& e : std::filesystem::directory_iterator(f.dir.file("Reports_PDF")))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string> { "Ana Pérez_Dudodation_05_03_2021-14_07.pdf" }))
        << "no temporary file is left beside it";
}

TEST(SessionReport, AFailedBuildEndsWithANoticeAndKeepsTheEarlierReport)
{
    Informe f;
    f.run({ false, false, false, false, false, true });
    ASSERT_TRUE(f.report->pdfDone);
    std::string const good = Testing::readFile(f.path());
    Log::beginCapture();
    // The snapshot of a pair with results is gone: the page cannot be made.
    std::filesystem::remove(f.snapshots[3]);
    f.run({ false, false, false, false, false, true });
    EXPECT_FALSE(f.report->pdfDone);
    EXPECT_TRUE(f.report->pdfFailed);
    EXPECT_EQ(f.finished, (std::vector<bool> { true, false }));
    EXPECT_TRUE(f.aviso->activeSelf());
    EXPECT_EQ(f.motivo->text().rfind("The report could not be written: ", 0), 0u) << f.motivo->text();
    EXPECT_NE(f.motivo->text().find("3_image.jpg"), std::string::npos) << f.motivo->text();
    EXPECT_FALSE(f.ruta->object().activeSelf()) << "no saved path is claimed";
    EXPECT_FALSE(Log::contains("would open the file"));
    EXPECT_EQ(Testing::readFile(f.path()), good);
    // Nothing is left waiting: the next report runs.
    f.snapshots[3] = f.snapshots[0];
    f.run({ false, false, false, false, false, true });
    EXPECT_TRUE(f.report->pdfDone);
    EXPECT_FALSE(f.aviso->activeSelf());
}

TEST(SessionReport, AReportFolderThatCannotBeMadeIsANotice)
{
    Informe f;
    Testing::writeFile(f.dir.file("Reports_PDF"), "a file where the folder should be");
    f.run({});
    EXPECT_TRUE(f.report->pdfFailed);
    EXPECT_TRUE(f.aviso->activeSelf());
    EXPECT_NE(f.report->failure.find("Reports_PDF"), std::string::npos) << f.report->failure;
}

TEST(SessionReport, APressWhileAReportIsBuiltIsIgnored)
{
    Informe f;
    f.report->exerciseDone = { true, true, true, true, true, true };
    f.report->ShowsReportPosturography(f.paciente, f.snapshots);
    ASSERT_TRUE(f.report->running());
    f.report->ShowsReportPosturography(f.paciente, f.snapshots);
    for (int i = 0; i < 400 && f.report->running(); ++i)
        f.frames(1);
    EXPECT_EQ(f.finished, (std::vector<bool> { true }));
}

TEST(SessionReport, FileNamesComeFromTheNameAndTheSessionDate)
{
    struct Case {
        std::string nombre;
        char const* expected;
    } const cases[] = {
        { "Ana Pérez", "Ana Pérez_Dudodation_05_03_2021-14_07.pdf" },
        { "a/b\\c", "a_b_c_Dudodation_05_03_2021-14_07.pdf" },
        { "José \"Pepe\"; $(rm -rf ~)", "José _Pepe__ $(rm -rf ~)_Dudodation_05_03_2021-14_07.pdf" },
        { "Łukasz 名前", "Łukasz 名前_Dudodation_05_03_2021-14_07.pdf" },
    };
    for (auto const& c : cases)
        EXPECT_EQ(SessionReport::reportFileName(c.nombre, "05/03/2021 14:07"), c.expected) << c.nombre;

    std::string longName;
    for (int i = 0; i < 200; ++i)
        longName += "ñ";
    auto name = SessionReport::reportFileName(longName, "05/03/2021 14:07");
    std::string const tail = "_Dudodation_05_03_2021-14_07.pdf";
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 240u) << "the name gives way only as far as it must";
    ASSERT_TRUE(name.ends_with(tail));
    EXPECT_EQ((name.size() - tail.size()) % 2, 0u) << "no \"ñ\" is cut in half";
    EXPECT_EQ(QString::fromUtf8(name.c_str()).toUtf8().toStdString(), name) << "still valid UTF-8";
}

TEST(SessionReport, ANameOutsideTheStandardEncodingStillGivesAReport)
{
    Informe f;
    f.paciente.nombre = "Łukasz 名前";
    f.run({ true, false, false, false, false, false }, 1);
    ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
    EXPECT_TRUE(
        std::filesystem::exists(f.dir.file("Reports_PDF/Łukasz 名前_Dudodation_05_03_2021-14_07.pdf")));
    EXPECT_NE(pdfText(f.report->reportPath()).find("Toques"), std::string::npos);
}

TEST(pdfBuilder, AMissingBackgroundOrLogoFailsTheBuild)
{
    Informe f;
    auto resources = f.services->resourcePath("MediaPosturographyReport");
    auto missing = f.builder->buildNow(
        resources, {}, f.snapshots, f.dir.file("no_background.jpg"), f.dir.file("out.pdf"), 0);
    EXPECT_NE(missing.find("no_background.jpg"), std::string::npos) << missing;
    auto noLogo = f.builder->buildNow(
        f.dir.path().string(), {}, f.snapshots, resources + "/background.jpg", f.dir.file("out.pdf"), 0);
    EXPECT_NE(noLogo.find("logo_informe.jpg"), std::string::npos) << noLogo;
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("out.pdf")));
}
