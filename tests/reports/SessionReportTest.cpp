/*
 * Drives the session report from the button press to the PDF on disk, then reads that file back
 * with PDF tools to judge pages, text and fonts. The fixture wires a report routine to its builder
 * and to the labels it writes its outcome into, and most tests set up a patient and exercise
 * results, run the report and inspect the result. Frames must be stepped for a report to finish,
 * since the work is spread over frames and a background worker. Failures are followed through to
 * the notice, the log and the callback, and two tests call the file naming and the builder
 * directly.
 */
#include "reports/SessionReport.h"

#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "reports/pdfBuilder.h"
#include "support/EngineFixture.h"
#include "support/PdfTools.h"
#include "support/WorkerGate.h"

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
    // These pointers are borrowed: the objects belong to the engine's scene, so they dangle once
    // their part of the scene is destroyed.
    SessionReport* report { nullptr };
    pdfBuilder* builder { nullptr };
    Platform::Label* ruta { nullptr };
    Platform::Label* motivo { nullptr };
    Platform::Object* aviso { nullptr };
    SessionReport::Paths snapshots;
    Usuario paciente;
    // One entry per finished report, in order, and never cleared between runs. A good run followed
    // by a failed one reads { true, false }.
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
        // The notice starts hidden, so a test that finds it active knows that a failure switched
        // it on.
        aviso->setActive(false);
        report->builder = builder;
        report->savedPathLabel = ruta;
        report->failureNotice = aviso;
        report->failureText = motivo;
        report->savedWord = "Saved to: ";
        report->failedWord = "The report could not be written: ";
        // The callback writes into this fixture, not into the screen, so the record can still be
        // read after the screen is destroyed.
        report->onFinished = [this](bool written) { finished.push_back(written); };
        std::filesystem::create_directories(dir.file("Imagenes"));
        // One picture per tab: index 0 is the patient tab, and 1 to 3 are the exercise pairs. The
        // number in the file name is that index, which lets a test recognise the missing picture
        // in a failure message.
        for (int i = 0; i < 4; ++i) {
            QImage shot(1840, 920, QImage::Format_RGB32);
            shot.fill(QColor(40 * i, 120, 200));
            snapshots[i] = dir.file("Imagenes/" + std::to_string(i) + "_image.jpg");
            EXPECT_TRUE(shot.save(QString::fromStdString(snapshots[i]), "JPEG", 75));
        }
        paciente.nombre = "Ana Pérez";
        paciente.fechaSesion = "05/03/2021 14:07";
        paciente.brazo = "D";
        paciente.patologia = "Artrosis";
        // The frame comes after the wiring, so the components meet it with their fields already
        // set.
        frames(1);
    }

    // The name is fixed to the default patient and session date. A test that changes the patient's
    // name has to ask the report for its path with reportPath() instead.
    std::string path() const { return dir.file("Reports_PDF/Ana Pérez_Dudodation_05_03_2021-14_07.pdf"); }

    // Runs the report to its end: it checks at once, then every two seconds.
    void run(std::array<bool, 6> done, int leng = 0)
    {
        // The results and the language are fields of the report, not arguments of the call, so
        // they have to be set before it starts.
        report->exerciseDone = done;
        report->leng = leng;
        report->ShowsReportPosturography(paciente, snapshots);
        // The limit of 400 frames turns a report that hangs into a failed test instead of an
        // endless loop. The assertion after it leaves only this method; the calling test carries
        // on.
        for (int i = 0; i < 400 && report->running(); ++i)
            frames(1);
        ASSERT_FALSE(report->running()) << "the report never finished";
    }
};

} // namespace

// Checks how six exercise results become pages. Results 0 and 1 share a page, as do 2 and 3, and 4
// and 5; one result of a pair is enough to print its page, and the patient page is there in each
// case. So { false, true, true, false, true, false } touches all three pairs and gives 1 + 3 = 4
// pages.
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
        { { false, false, false, false, false, true }, 0, "2",
            { "Marevo report", "Graphomotor drawing and eye-hand coordination" } },
        { { false, false, false, false, false, true }, 1, "2",
            { "Informe de dudodación", "Grafomotricidad y coordinación óculo-manual" } },
        { { true, true, true, true, true, true }, 0, "4",
            { "Marevo report", "Tapping and analytic finger movements", "Pinch and flexion-extension",
                "Graphomotor drawing and eye-hand coordination" } },
        { { false, true, true, false, true, false }, 1, "4",
            { "Informe", "Tapping y movimientos analíticos de los dedos", "Pinza y flexoextensión",
                "Grafomotricidad y coordinación óculo-manual" } },
        { { true, false, false, false, false, false }, 1, "2", { "Informe", "Tapping y movimientos" } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string("pages ") + c.pages + ", language " + std::to_string(c.leng));
        // A new fixture for each case gives it its own scene and an empty list of finished
        // reports, which the comparison with a single true relies on.
        Informe f;
        f.run(c.done, c.leng);
        ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
        EXPECT_EQ(f.finished, (std::vector<bool> { true }));
        EXPECT_EQ(pdfInfo(f.path(), "Pages"), c.pages);
        EXPECT_EQ(pdfInfo(f.path(), "Page size"), "595 x 842 pts (A4)");
        auto text = pdfText(f.path());
        // Each search starts where the previous title was found, so titles in the wrong order fail
        // even if all are present. A missing title leaves the position alone, and the remaining
        // ones are still checked.
        std::size_t at = 0;
        for (auto const* title : c.titles) {
            auto found = text.find(title, at);
            EXPECT_NE(found, std::string::npos) << title << " in order, in:\n" << text;
            at = found == std::string::npos ? at : found;
        }
        // Titles of pairs without results are not there.
        if (!c.done[0] && !c.done[1]) {
            EXPECT_EQ(text.find(c.leng == 1 ? "Tapping y" : "Tapping and"), std::string::npos);
        }
        EXPECT_EQ(f.ruta->text(), "Saved to: " + f.path());
        EXPECT_TRUE(Log::contains("would open the file " + f.path()));
    }
}

// Checks the page heading in both languages. The arm is stored as a letter: "I" prints as left,
// while the fixture's "D" prints as right.
TEST(SessionReport, EveryPageIsHeadedWithThePatientTheSessionTheArmAndItsNumber)
{
    Informe f;
    f.paciente.brazo = "I";
    // Results 0 and 2 belong to different pairs, so there are two exercise pages after the patient
    // page, three in all.
    f.run({ true, false, true, false, false, false }, 0);
    ASSERT_EQ(pdfInfo(f.path(), "Pages"), "3");
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        auto text = pdfText(f.path(), page);
        for (std::string expected : { std::string("Ana Pérez"), std::string("Session 05/03/2021 14:07"),
                 std::string("Left arm"), "Page " + std::to_string(page) + " of 3" })
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    }
    // The second run on the same fixture writes to the same path, so the text read next is the
    // Spanish report with its single exercise page.
    f.run({ true, false, false, false, false, false }, 1);
    auto spanish = pdfText(f.path(), 2);
    for (auto expected : { "Sesión 05/03/2021 14:07", "Brazo izquierdo", "Página 2 de 2" })
        EXPECT_NE(spanish.find(expected), std::string::npos) << expected << " in:\n" << spanish;
}

TEST(SessionReport, ThePatientPageIsTextWithTheNotesWholeAndEveryFontEmbedded)
{
    Informe f;
    // 48 characters, accents included.
    f.paciente.nombre = "María José Fernández-Castañeda de las Peñas Ruíz";
    // QString counts the accented letters as one each, whereas size() on the std::string would
    // count their UTF-8 bytes and give more than 48.
    ASSERT_EQ(QString::fromStdString(f.paciente.nombre).size(), 48);
    f.paciente.sexo = 2;
    f.paciente.observaciones = "Diestra";
    // 583 characters of the kind a clinician writes.
    std::string note;
    for (int i = 0; note.size() < 583; ++i)
        note += (i ? " " : "") + std::string("paciente") + std::to_string(i) + " colabora bien";
    // The loop stops at or past 583, so the surplus is cut off. The cut falls inside a word, at
    // "paciente23 colabor", and finding the whole note therefore proves that even its last letters
    // are printed. The text is plain ASCII, so no character can be split.
    note.resize(583);
    // The lambda holds the note by reference, so the variable has to outlive the run.
    f.report->sessionNotes = [&] { return note; };
    f.run({ true, false, false, false, false, false }, 0);
    ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
    auto const path = f.report->reportPath();
    ASSERT_EQ(pdfInfo(path, "Pages"), "2");

    auto page = pdfText(path, 1);
    // Wrapped lines come back with a line break where a space was.
    auto flat = Testing::collapseSpaces(page);
    EXPECT_NE(flat.find(note), std::string::npos) << page;
    // The name is looked for in the raw page text, not in the collapsed one, so it also has to
    // come out on a single line: a break inside it would make the search fail.
    EXPECT_NE(page.find(f.paciente.nombre), std::string::npos) << page;
    for (auto expected : { "Name", "Sex", "Female", "Age", "Pathology", "Artrosis", "Arm", "Right arm",
             "Patient's observations", "Diestra", "Session observations", "05/03/2021 14:07" })
        EXPECT_NE(page.find(expected), std::string::npos) << expected << " in:\n" << page;
    EXPECT_EQ(page.find("Notes on this session"), std::string::npos) << "no placeholder is printed";

    // Every font is embedded, as a subset, and the file stands up to qpdf.
    auto fonts = Testing::pdfFontLines(path);
    // Two is the exact count: a fallback font embedded without need would fail here.
    EXPECT_EQ(fonts.size(), 2u) << "Open Sans and Open Sans Bold";
    for (auto const& line : fonts)
        EXPECT_NE(line.find("+OpenSans"), std::string::npos) << line;
    for (auto const& line : fonts)
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << "embedded as a subset: " << line;
    // Starting from -1 keeps the check from passing on a status that was never filled in.
    int status = -1;
    auto check = Testing::runTool("qpdf", { "--check", path }, &status);
    EXPECT_EQ(status, 0) << check;
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    // The extracted text goes to /dev/null, so an empty result means that the tool itself had
    // nothing to say.
    EXPECT_EQ(Testing::runTool("pdftotext", { path, "/dev/null" }), "")
        << "poppler reads it without a warning";
    EXPECT_EQ(pdfInfo(path, "Title"), "Marevo");
    EXPECT_EQ(pdfInfo(path, "Author"), "TORVEX");
}

// Checks that notes too long for one page run on without losing or reordering a word. At about 90
// words a page, 900 words need some ten pages, all ahead of the one exercise page.
TEST(SessionReport, LongNotesGoOnOnFurtherPagesBeforeTheExercisePages)
{
    Informe f;
    std::string note;
    for (int i = 0; i < 900; ++i)
        note += "word" + std::to_string(i) + " ";
    // The line break tests that a new paragraph after the long run is kept as well.
    note += "\nlast line";
    f.report->sessionNotes = [&] { return note; };
    f.run({ false, false, false, false, false, true }, 0);
    ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
    int pages = std::stoi(pdfInfo(f.path(), "Pages"));
    // About 90 words a page of 11-point lines: the notes take two patient pages or more.
    ASSERT_GE(pages, 3);
    std::string notes;
    // The last page is left out because it holds the exercise pair, not the notes.
    for (int page = 1; page < pages; ++page)
        notes += pdfText(f.path(), page);
    EXPECT_NE(pdfText(f.path(), 2).find("Session observations (continued)"), std::string::npos);
    auto flat = Testing::collapseSpaces(notes);
    std::size_t at = 0;
    for (int i = 0; i < 900; ++i) {
        // The trailing space keeps "word1" from matching the start of "word10". It also works for
        // the last word, because the space and line break after it collapse into one space.
        auto word = "word" + std::to_string(i) + " ";
        auto found = flat.find(word, at);
        ASSERT_NE(found, std::string::npos) << word << " in order";
        at = found;
    }
    EXPECT_NE(flat.find("last line"), std::string::npos);
    auto last = pdfText(f.path(), pages);
    EXPECT_NE(last.find("Graphomotor drawing and eye-hand coordination"), std::string::npos) << last;
    EXPECT_NE(last.find("Assessed by"), std::string::npos) << "the signature ends the report";
}

// Checks the signature with and without a clinician's name. The setting is changed between two
// runs of the same report object, so a name read once when the object was made would fail the
// second half.
TEST(SessionReport, TheSignatureLineNamesTheClinicianFromTheSettings)
{
    Informe f;
    f.run({ true, false, false, false, false, false }, 0);
    auto blank = pdfText(f.path(), 2);
    EXPECT_NE(blank.find("Assessed by"), std::string::npos) << blank;
    EXPECT_EQ(pdfText(f.path(), 1).find("Assessed by"), std::string::npos) << "only on the last page";

    f.services->settings().setString("clinicianName", "Dra. Ana Ruiz");
    f.run({ true, false, false, false, false, false }, 1);
    auto named = pdfText(f.path(), 2);
    EXPECT_NE(named.find("Evaluado por"), std::string::npos) << named;
    EXPECT_NE(named.find("Dra. Ana Ruiz"), std::string::npos) << named;
}

TEST(SessionReport, NamesInOtherScriptsPrintOrAtLeastStayInTheText)
{
    struct Case {
        char const* nombre;
        bool dejaVu; // the fallback font is needed for letters Open Sans lacks
        bool found; // right-to-left text is drawn in stored order, which readers reverse
    } const cases[] = {
        { "Ψυχάρης Иванов Nguyễn Łukasz Şerban", false, true },
        { "Արամ Ճ", true, true },
        // Neither font has these: boxes in print, but the name is still found.
        { "Łukasz 名前", false, true },
        { "דוד כהן", false, false },
    };
    for (auto const& c : cases) {
        // The name is the trace because the cases differ in little else; it tells which script
        // failed.
        SCOPED_TRACE(c.nombre);
        Informe f;
        Log::beginCapture();
        f.paciente.nombre = c.nombre;
        f.run({ true, false, false, false, false, false }, 1);
        ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
        EXPECT_TRUE(std::filesystem::exists(f.report->reportPath()));
        if (c.found) {
            EXPECT_NE(pdfText(f.report->reportPath(), 1).find(c.nombre), std::string::npos);
        } else {
            // With the text coming back reversed, a search for the name would prove nothing, so
            // this case rests on the warning in the log.
            EXPECT_TRUE(Log::contains("no embedded font has the characters"));
        }
        // The fallback may be any of the listed fonts, so all lines are read before comparing. A
        // case that expects false also proves that the fallback is not embedded when it isn't
        // used.
        bool dejaVu = false;
        for (auto const& line : Testing::pdfFontLines(f.report->reportPath())) {
            EXPECT_NE(line.find(" yes yes "), std::string::npos) << "embedded: " << line;
            dejaVu = dejaVu || line.find("+DejaVuSans") != std::string::npos;
        }
        EXPECT_EQ(dejaVu, c.dejaVu);
    }
}

TEST(SessionReport, ASecondReportOfTheSessionReplacesTheFirst)
{
    Informe f;
    f.run({ true, false, false, false, false, false });
    ASSERT_EQ(pdfInfo(f.path(), "Pages"), "2");
    // The results differ from the first run, so the page count moves from 2 to 4 and shows that
    // the file was really replaced.
    f.run({ true, false, true, false, true, false });
    EXPECT_EQ(pdfInfo(f.path(), "Pages"), "4");
    std::vector<std::string> files;
    for (auto const& e : std::filesystem::directory_iterator(f.dir.file("Reports_PDF")))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, (std::vector<std::string> { "Ana Pérez_Dudodation_05_03_2021-14_07.pdf" }))
        << "no temporary file is left beside it";
}

// Checks that a failed build is reported everywhere a user or caller would look, and that it
// neither harms the earlier PDF nor blocks the next report.
TEST(SessionReport, AFailedBuildEndsWithANoticeAndKeepsTheEarlierReport)
{
    Informe f;
    f.run({ false, false, false, false, false, true });
    ASSERT_TRUE(f.report->pdfDone);
    std::string const good = Testing::readFile(f.path());
    // The good run has already logged that it would open the file. Capturing from here makes the
    // later check on that message speak for the failed run alone.
    Log::beginCapture();
    // The snapshot of a pair with results is gone: the page cannot be made.
    std::filesystem::remove(f.snapshots[3]);
    f.run({ false, false, false, false, false, true });
    EXPECT_FALSE(f.report->pdfDone);
    EXPECT_TRUE(f.report->pdfFailed);
    EXPECT_EQ(f.finished, (std::vector<bool> { true, false }));
    EXPECT_TRUE(f.aviso->activeSelf());
    // rfind with start 0 can match only at the very beginning, so this checks the prefix; the
    // reason follows it.
    EXPECT_EQ(f.motivo->text().rfind("The report could not be written: ", 0), 0u) << f.motivo->text();
    EXPECT_NE(f.motivo->text().find("3_image.jpg"), std::string::npos) << f.motivo->text();
    EXPECT_FALSE(f.ruta->object().activeSelf()) << "no saved path is claimed";
    EXPECT_FALSE(Log::contains("would open the file"));
    // Comparing the bytes, not just the existence, shows that the failed build never wrote into
    // the earlier report.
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
    // A plain file that already holds the folder's name makes it impossible to create the folder.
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
    // The second press comes before any frame has passed, with the first report still running. The
    // single entry in the finished list shows that it was dropped, not queued.
    f.report->ShowsReportPosturography(f.paciente, f.snapshots);
    for (int i = 0; i < 400 && f.report->running(); ++i)
        f.frames(1);
    EXPECT_EQ(f.finished, (std::vector<bool> { true }));
}

// Checks the path where the pictures already failed before the report began. The reason is passed
// in with the call, and the report ends at once, without a frame being stepped, and passes that
// text on unchanged after its prefix.
TEST(SessionReport, ATabPictureThatCouldNotBeWrittenIsTheNoticesReason)
{
    Informe f;
    f.report->exerciseDone = { true, true, true, true, true, true };
    f.report->ShowsReportPosturography(
        f.paciente, f.snapshots, "cannot write the picture Imagenes/0_image.jpg: the disk is full");
    EXPECT_TRUE(f.report->pdfFailed);
    EXPECT_FALSE(f.report->running());
    EXPECT_EQ(f.motivo->text(),
        "The report could not be written: cannot write the picture Imagenes/0_image.jpg: the disk is full");
    EXPECT_EQ(f.finished, (std::vector<bool> { false }));
    EXPECT_FALSE(std::filesystem::exists(f.path()));
}

// Checks how a file name is made safe to use as one. Slashes, backslashes, quotes and semicolons
// in the name become underscores, while spaces, accents and other scripts stay. In the date, the
// space turns into a hyphen and the colon into an underscore.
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
    // 200 letters of two bytes each make 400 bytes, well over the 255 a file name may have. The
    // fixed tail takes 32, which leaves 223, so at most 111 whole letters fit and the name has 254
    // bytes.
    for (int i = 0; i < 200; ++i)
        longName += "ñ";
    auto name = SessionReport::reportFileName(longName, "05/03/2021 14:07");
    std::string const tail = "_Dudodation_05_03_2021-14_07.pdf";
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 240u) << "the name gives way only as far as it must";
    ASSERT_TRUE(name.ends_with(tail));
    EXPECT_EQ((name.size() - tail.size()) % 2, 0u) << "no \"ñ\" is cut in half";
    // Decoding replaces broken sequences with another character, so a name cut inside a letter
    // would not come back the same.
    EXPECT_EQ(QString::fromUtf8(name.c_str()).toUtf8().toStdString(), name) << "still valid UTF-8";

    // A date of 300 bytes, as only an edited database holds, is cut to 40 and the whole
    // name stays a name the file system takes.
    auto longDate = SessionReport::reportFileName("Ana", std::string(300, '7'));
    EXPECT_EQ(longDate, "Ana_Dudodation_" + std::string(40, '7') + ".pdf");
}

// Calls the builder directly, without the report routine, and reads the reason from the returned
// text. The first call has the resources but no background; the second has the background but
// looks for the logo in a folder without one.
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

// The pages are drawn and the file written on the worker: the frames go on meanwhile
// without it, and a screen left before it is written still gets its report whole.
TEST(SessionReport, TheReportIsWrittenOnTheWorkerAndAScreenLeftMeanwhileStillGetsIt)
{
    Informe f;
    // Without this, frames would wait for the worker, and the state in the middle of a build could
    // not be observed.
    f.engine->setWaitForBackgroundWork(false);
    f.report->exerciseDone = { true, true, true, true, true, true };
    {
        // The gate holds the worker back until the end of the block, so the five frames pass with
        // the build certainly unfinished.
        Testing::WorkerGate compuerta(*f.engine);
        f.report->ShowsReportPosturography(f.paciente, f.snapshots);
        f.frames(5);
        EXPECT_TRUE(f.builder->building());
        EXPECT_TRUE(f.report->running());
        EXPECT_FALSE(std::filesystem::exists(f.path()));
    }
    f.engine->settleBackgroundWork();
    for (int i = 0; i < 400 && f.report->running(); ++i)
        f.frames(1);
    ASSERT_TRUE(f.report->pdfDone) << f.report->failure;
    // The patient page, then the three pairs.
    EXPECT_EQ(pdfInfo(f.path(), "Pages"), "4");
    EXPECT_NE(pdfText(f.path(), 1).find("Ana Pérez"), std::string::npos);
    EXPECT_EQ(f.finished, (std::vector<bool> { true }));

    // The first report is removed so that the file found at the end can only come from the second
    // one.
    std::filesystem::remove(f.path());
    f.report->exerciseDone = { true, false, false, false, false, false };
    {
        Testing::WorkerGate compuerta(*f.engine);
        f.report->ShowsReportPosturography(f.paciente, f.snapshots);
        f.frames(1);
        // This takes the report and its builder with it, so neither pointer may be used from here
        // on. The path and the finished list belong to the fixture and stay valid.
        f.engine->destroy(*f.engine->find("Canvas"));
        f.frames(2);
    }
    f.engine->settleBackgroundWork();
    f.frames(2);
    EXPECT_EQ(pdfInfo(f.path(), "Pages"), "2");
    EXPECT_EQ(f.finished, (std::vector<bool> { true })) << "no word of a report whose screen has gone";
}
