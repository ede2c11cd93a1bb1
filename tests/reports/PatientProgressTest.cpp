/*
 * Follows one patient's stored sessions through the progress screen, the history workbook and the
 * progress pages of the PDF report, and compares each with figures worked out by hand.
 * CursoDePaciente fills a temporary database from a SQL script, starts the application on it and
 * makes patient 1 the current one; abrir() then loads the screen and returns its component. The
 * tests lean on the same scenario, so a changed value in the script moves expectations on the
 * screen, in the workbook and in the report alike. The current patient and session live in
 * EstadoJuego, where the report helper reads them, so a test sets the session before it asks for a
 * report.
 */
#include "reports/PatientProgress.h"

#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineChart.h"
#include "reports/HistoryWorkbook.h"
#include "reports/pdfBuilder.h"
#include "support/PdfTools.h"
#include "support/TestSupport.h"
#include "support/WorkbookReader.h"

#include <QColor>
#include <QImage>
#include <SQLiteCpp/Database.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The patient of the scenario "patient_progress", followed on both arms from January to
// September: the left arm in four sessions, the right in three, and a session left
// without a run.
struct CursoDePaciente {
    // Declared before the application, so it is destroyed after it: the folder is still there
    // while the application closes its database.
    Testing::TempDir dir;
    std::unique_ptr<Application> app;

    // The extra SQL runs after the scenario's script and before the application starts, so the
    // application meets the altered data from the outset.
    explicit CursoDePaciente(std::string const& extraSql = {})
    {
        {
            // The inner block closes this connection before the application opens the same file.
            SQLite::Database db(dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec(Testing::readFile(MAREVO_TEST_DATA "/patient_progress.sql"));
            if (!extraSql.empty())
                db.exec(extraSql);
        }
        app = std::make_unique<Application>(Application::Options { dir.path().string(), "", true });
        engine().setRenderingEnabled(false);
        engine().runFrames(1, 1.0 / 60);
        auto paciente = estado().acceso->selectUsuario(1);
        // A constructor cannot hold a fatal assertion, so a missing patient is recorded here and
        // the if below keeps the empty result from being dereferenced.
        EXPECT_TRUE(paciente);
        if (paciente)
            estado().setUsuario(*paciente);
    }
    Platform::Engine& engine() { return app->engine(); }
    EstadoJuego& estado() { return *EstadoJuego::estadoJuego; }
    // Loads the scene anew at every call. The reference belongs to that load, so after a second
    // call the tests go on with the newly returned one.
    PatientProgress& abrir()
    {
        engine().loadSceneNow("PatientProgress");
        engine().runFrames(1, 1.0 / 60);
        return *engine().findComponent<PatientProgress>("Canvas");
    }
    std::string texto(std::string const& name)
    {
        auto* o = engine().find(name);
        auto* l = o ? o->get<Platform::Label>() : nullptr;
        // A missing label yields a text with its name, so the failed comparison tells which one
        // was not found instead of crashing on a null pointer.
        return l ? l->text() : "<no label " + name + ">";
    }
};

} // namespace

TEST(PatientProgress, SessionsOnBothArmsGiveEachArmItsCourseAndTheAsymmetry)
{
    CursoDePaciente c;
    auto& pantalla = c.abrir();
    auto const& h = pantalla.history();

    // The two sessions of 20 June count apart and by their time, not by their stored
    // order; the crashed session 8 counts, the empty session 9 and the other patient's
    // session 3 do not.
    std::vector<int> orden;
    for (auto const& s : h.sessions())
        orden.push_back(s.idSesion);
    EXPECT_EQ(orden, (std::vector<int> { 1, 2, 4, 5, 7, 6, 8 }));
    EXPECT_EQ(h.affectedArm(), PatientHistory::left) << "four sessions on the left, three on the right";
    // No mark is stored, so the left arm comes from the count of sessions alone.
    EXPECT_FALSE(h.affectedArmMarked());

    // Cards by exercise and measure: first, latest, change and change in % of the left
    // and the right arm, then the asymmetry of the latest values.
    struct Card {
        int id, k;
        char const* left[4];
        char const* right[4];
        char const* asymmetry;
    } const cards[] = {
        // Left taps: (40 + 44) / 2 = 42, (45 + 47) / 2 = 46, 48 at 11:00, 50 at 11:05; 8 / 42
        // = 19.05 %. Right: 50, 52, 55; 5 / 50 = 10 %. (50 - 55) / 55 = -9.09 %. Means of
        // counts show one decimal, as on the session results.
        { 0, 0, { "42.0", "50.0", "+8.0", "+19.0 %" }, { "50.0", "55.0", "+5.0", "+10.0 %" }, "-9.1 %" },
        // Pinch, one session each: no change. Index minimum (1.5 - 1) / 1 = +50 %, maximum
        // (8 - 9) / 9 = -11.1 %. Centimetres show one decimal.
        { 2, 0, { "1.5", "1.5", "-", "-" }, { "1.0", "1.0", "-", "-" }, "+50.0 %" },
        { 2, 1, { "8.0", "8.0", "-", "-" }, { "9.0", "9.0", "-", "-" }, "-11.1 %" },
        // The left little finger's repetition count is 0: no value, so no asymmetry.
        { 2, 6, { "-", "-", "-", "-" }, { "2.5", "2.5", "-", "-" }, "-" },
        // Drawing, the left arm only.
        { 4, 3, { "0.8", "0.8", "-", "-" }, { "-", "-", "-", "-" }, "-" },
        // Coordination time in seconds, two decimals: left 20, then (16 + 14) / 2 = 15, -5 /
        // 20 = -25 %; right 12.5; (15 - 12.5) / 12.5 = +20 %. Points: 30 then 32, 2 / 30 =
        // 6.7 %; 32 on both, 0 %.
        { 5, 0, { "20.00", "15.00", "-5.00", "-25.0 %" }, { "12.50", "12.50", "-", "-" }, "+20.0 %" },
        { 5, 1, { "30.0", "32.0", "+2.0", "+6.7 %" }, { "32.0", "32.0", "-", "-" }, "0.0 %" },
    };
    // Label names are put together from the row, exercise, measure and arm: "first[0][0][1]" is
    // the first mean of the taps on the right arm. The asymmetry belongs to both arms, so its name
    // has no arm index.
    char const* const rows[4] = { "first", "latest", "change", "changePercent" };
    for (auto const& card : cards) {
        pantalla.ChangePanel(card.id);
        std::string const at = "[" + std::to_string(card.id) + "][" + std::to_string(card.k) + "]";
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(c.texto(rows[r] + at + "[0]"), card.left[r]) << rows[r] << at;
            EXPECT_EQ(c.texto(rows[r] + at + "[1]"), card.right[r]) << rows[r] << at;
        }
        EXPECT_EQ(c.texto("asymmetry" + at), card.asymmetry) << at;
    }

    // The charts: a point per session that measured the value, at its date.
    pantalla.ChangePanel(0);
    auto* chart = c.engine().find("chart[0][0]")->get<Platform::LineChart>();
    // Series 0 is the left arm and series 1 the right.
    ASSERT_EQ(chart->series.size(), 2u);
    EXPECT_EQ(chart->series[0].points.size(), 4u);
    EXPECT_EQ(chart->series[1].points.size(), 3u);
    // The third left point is session 7, of 11:00, although session 6 has the lower id; the 11:05
    // session follows it.
    EXPECT_EQ(chart->series[0].points[2].when, (Platform::Clock::LocalDateTime { 2025, 6, 20, 11, 0, 0 }));
    EXPECT_EQ(chart->series[0].points[2].value, 48.f);
    EXPECT_EQ(chart->valueAxisTitle, "n");
    pantalla.ChangePanel(2);
    // The pinch has a minimum and a maximum for each of four fingers, so measure 6 = 3 * 2 + 0 is
    // the little finger's minimum.
    EXPECT_EQ(c.engine().find("chart[2][6]")->get<Platform::LineChart>()->series[0].points.size(), 0u)
        << "a value no run measured leaves no point, not a 0";
    EXPECT_EQ(c.engine().find("chart[2][6]")->get<Platform::LineChart>()->valueAxisTitle, "cm");
    EXPECT_EQ(c.texto("caption[5][0]"), "Mean time (s) (lower is better)");
    EXPECT_EQ(c.texto("caption[5][1]"), "Mean points pressed (n)");
    EXPECT_EQ(c.texto("caption[2][1]"), "Index · Mean maximum distance (cm)");

    // Exercises without a session of them have their tab disabled.
    for (int id = 0; id < 6; ++id)
        EXPECT_EQ(pantalla.tabs[id]->interactable(), id != 1 && id != 3) << id;
}

TEST(PatientProgress, TheMarkedArmIsKeptBesideThePatientAndTurnsTheAsymmetry)
{
    CursoDePaciente c;
    auto& pantalla = c.abrir();
    pantalla.MarcarBrazoAfectado(PatientHistory::right);
    // Right affected: (55 - 50) / 50 = +10 % for the taps.
    EXPECT_EQ(c.texto("asymmetry[0][0]"), "+10.0 %");
    EXPECT_EQ(c.texto("affectedArm"), "Affected arm: Right (marked)");
    // The mark is stored as a letter, D for the right arm, and read back from the database rather
    // than from the screen.
    EXPECT_EQ(c.estado().acceso->selectAffectedArm(1), "D");
    EXPECT_EQ(c.estado().acceso->selectAffectedArm(2), "") << "another patient has no mark";

    // Opened again, the mark holds; the automatic choice clears it.
    auto& otra = c.abrir();
    EXPECT_TRUE(otra.history().affectedArmMarked());
    EXPECT_EQ(c.texto("asymmetry[0][0]"), "+10.0 %");
    // -1 stands for the automatic choice: the stored mark goes, and the left arm, with more
    // sessions, counts as affected again.
    otra.MarcarBrazoAfectado(-1);
    EXPECT_EQ(c.texto("asymmetry[0][0]"), "-9.1 %");
    EXPECT_EQ(c.estado().acceso->selectAffectedArm(1), "");

    // Deleting the patient takes the mark with it.
    otra.MarcarBrazoAfectado(PatientHistory::left);
    // The mark set just before gives the deletion a row to remove; after the automatic choice the
    // table would have been empty anyway.
    ASSERT_TRUE(c.estado().acceso->BorrarUsuario(1));
    SQLite::Database db(c.dir.file("dudodacionManos.db"));
    EXPECT_EQ(db.execAndGet("select count(*) from PatientAffectedArm").getInt(), 0);
}

TEST(PatientProgress, ASingleSessionShowsItsPointAndNoChange)
{
    // Only the first session stays the patient's.
    CursoDePaciente c("update Sesion set idUser = 2 where idSesion <> 1");
    auto& pantalla = c.abrir();
    EXPECT_EQ(pantalla.history().sessions().size(), 1u);
    EXPECT_EQ(c.texto("first[0][0][0]"), "42.0");
    // One session gives no change, shown as a dash, which keeps it apart from a change that was
    // measured and came to 0.
    EXPECT_EQ(c.texto("change[0][0][0]"), "-");
    EXPECT_EQ(c.texto("first[0][0][1]"), "-");
    EXPECT_EQ(c.texto("asymmetry[0][0]"), "-");
    EXPECT_EQ(c.engine().find("chart[0][0]")->get<Platform::LineChart>()->series[0].points.size(), 1u);
}

TEST(PatientProgress, TheHistoryWorkbookHoldsASessionPerRowAndTheLatestValuesPerArm)
{
    CursoDePaciente c;
    auto& pantalla = c.abrir();
    pantalla.bExportHistory();
    // The patient's name goes into the file name as it is, with its spaces, accents and Greek
    // letters.
    std::string const path = c.dir.file("Reports_Excel/Lucía Ñúñez Οικονόμου_history.xlsx");
    EXPECT_EQ(c.texto("savedPath"), "Saved to: " + path);
    auto book = Testing::readWorkbook(path);
    ASSERT_TRUE(book.ok) << book.error;
    std::vector<std::string> names;
    for (auto const& s : book.sheets)
        names.push_back(s.name);
    // Every exercise has its sheet, in the order of the ids, even the two without a session; the
    // asymmetry comes last.
    EXPECT_EQ(names,
        (std::vector<std::string> { "Tapping", "Analytic finger movements", "Pinch", "Flexion-extension",
            "Graphomotor drawing", "Eye-hand coordination", "Asymmetry" }));

    // Rows and columns count from 0, and row 0 holds the headings. The type is s for text, n for a
    // number and d for a date, so a number written as text fails even if it looks the same.
    struct Cell {
        int row, column;
        char const* type;
        char const* text;
    };
    // The lambda returns nothing, so a fatal assertion in it ends this check alone and the test
    // goes on with the next sheet.
    auto check = [&](char const* sheet, std::initializer_list<Cell> cells, int rows) {
        auto const* s = book.sheet(sheet);
        ASSERT_NE(s, nullptr) << sheet;
        for (auto const& e : cells) {
            auto const* cell = s->at(e.row, e.column);
            ASSERT_NE(cell, nullptr) << sheet << " " << e.row << "," << e.column;
            EXPECT_EQ(cell->type, e.type) << sheet << " " << e.row << "," << e.column;
            EXPECT_EQ(cell->text, e.text) << sheet << " " << e.row << "," << e.column;
        }
        // The highest row holding a cell. With row 0 for the headings it equals the number of data
        // rows, and stays 0 on a sheet with headings only.
        int last = 0;
        for (auto const& [at, cell] : s->cells)
            last = std::max(last, at.first);
        EXPECT_EQ(last, rows) << sheet << ": one row per session with a run of it";
    };
    // A row per session in date order; the means and summed repetitions as numbers.
    check("Tapping",
        { { 0, 0, "s", "Date" }, { 0, 1, "s", "Arm" }, { 0, 2, "s", "Mean taps (n)" },
            { 0, 3, "s", "Repetitions" }, { 1, 0, "d", "2025-01-10T09:30:00" }, { 1, 1, "s", "Left" },
            { 1, 2, "n", "42" }, { 1, 3, "n", "2" }, { 2, 0, "d", "2025-01-10T10:15:00" },
            { 2, 1, "s", "Right" }, { 2, 2, "n", "50" }, { 2, 3, "n", "1" },
            { 3, 0, "d", "2025-03-14T09:00:00" }, { 3, 2, "n", "46" }, { 3, 3, "n", "2" },
            { 4, 0, "d", "2025-03-14T09:40:00" }, { 4, 2, "n", "52" }, { 5, 0, "d", "2025-06-20T11:00:00" },
            { 5, 2, "n", "48" }, { 6, 0, "d", "2025-06-20T11:05:00" }, { 6, 2, "n", "50" },
            { 7, 0, "d", "2025-09-02T16:20:00" }, { 7, 1, "s", "Right" }, { 7, 2, "n", "55" } },
        7);
    // After date and arm each finger takes three columns: minimum, maximum and repetitions. Finger
    // f starts at column 2 + 3 * f, so the little finger, f = 3, has 11, 12 and 13. Its repetition
    // count on the left is written as 0, while its distances there stay empty.
    check("Pinch",
        { { 0, 2, "s", "Index · Mean minimum distance (cm)" },
            { 0, 3, "s", "Index · Mean maximum distance (cm)" }, { 0, 4, "s", "Index · Repetitions" },
            { 0, 13, "s", "Little · Repetitions" }, { 1, 1, "s", "Left" }, { 1, 2, "n", "1.5" },
            { 1, 3, "n", "8" }, { 1, 4, "n", "1" }, { 1, 9, "n", "6" }, { 1, 13, "n", "0" },
            { 2, 1, "s", "Right" }, { 2, 11, "n", "2.5" }, { 2, 12, "n", "7.5" }, { 2, 13, "n", "1" } },
        2);
    // The cells keep the full value and show it with the screen's decimals: a count's mean
    // with one, centimetres with one, seconds with two; repetitions as whole numbers.
    auto formatOf = [&](char const* sheet, int row, int column) {
        auto const* cell = book.sheet(sheet)->at(row, column);
        // A cell that does not exist gives a text no format equals, so the comparison fails
        // without a null pointer being followed.
        return cell ? cell->numberFormat : std::string("(empty)");
    };
    EXPECT_EQ(formatOf("Tapping", 1, 2), "0.0");
    EXPECT_EQ(formatOf("Tapping", 1, 3), "General");
    EXPECT_EQ(formatOf("Pinch", 2, 11), "0.0");
    EXPECT_EQ(formatOf("Eye-hand coordination", 2, 2), "0.00");
    EXPECT_EQ(formatOf("Eye-hand coordination", 2, 3), "0.0");
    // 12.5 has an exact binary form, so the comparison needs no tolerance; the format shows it as
    // 12.50.
    EXPECT_EQ(book.sheet("Eye-hand coordination")->at(2, 2)->number, 12.5);
    EXPECT_EQ(formatOf("Asymmetry", 14, 3), "0.00");
    EXPECT_EQ(formatOf("Asymmetry", 1, 5), "0.0");
    auto const* pinch = book.sheet("Pinch");
    EXPECT_EQ(pinch->at(1, 11), nullptr) << "the little finger measured nothing on the left: no 0";
    check("Analytic finger movements", { { 0, 0, "s", "Date" } }, 0);

    // Exercises without a session have no rows here. The taps take row 1, the pinch's eight
    // measures rows 2 to 9, the four drawings 10 to 13 and the coordination 14 and 15, so pinch
    // measure k stands on row 2 + k.
    check("Asymmetry",
        { { 0, 0, "s", "Exercise" }, { 0, 1, "s", "Variable" }, { 0, 2, "s", "Latest · Left" },
            { 0, 3, "s", "Latest · Right" }, { 0, 4, "s", "Affected arm" },
            { 0, 5, "s", "Asymmetry index (%)" }, { 1, 0, "s", "Tapping" }, { 1, 2, "n", "50" },
            { 1, 3, "n", "55" }, { 1, 4, "s", "Left" }, { 2, 1, "s", "Index · Mean minimum distance (cm)" },
            { 9, 1, "s", "Little · Mean maximum distance (cm)" }, { 9, 3, "n", "7.5" },
            { 10, 0, "s", "Graphomotor drawing" }, { 13, 1, "s", "Spiral · Mean deviation (cm)" },
            { 13, 2, "n", "0.8" }, { 14, 0, "s", "Eye-hand coordination" }, { 14, 2, "n", "15" },
            { 14, 3, "n", "12.5" }, { 15, 1, "s", "Mean points pressed (n)" } },
        15);
    auto const* asym = book.sheet("Asymmetry");
    // (50 - 55) / 55, (1.5 - 1) / 1, (7 - 8.5) / 8.5, (15 - 12.5) / 12.5, (32 - 32) / 32.
    for (auto [row, index] :
        { std::pair { 1, -9.090909 }, { 2, 50.0 }, { 5, -17.647059 }, { 14, 20.0 }, { 15, 0.0 } }) {
        ASSERT_NE(asym->at(row, 5), nullptr) << row;
        // A tolerance, since quotients such as -5 / 55 have no exact binary form.
        EXPECT_NEAR(asym->at(row, 5)->number, index, 1e-4) << row;
    }
    EXPECT_EQ(asym->at(8, 5), nullptr) << "no left value of the little finger, no index";
    EXPECT_EQ(asym->at(10, 3), nullptr) << "no right drawing";
}

TEST(PatientProgress, AWorkbookThatCannotBeWrittenSaysSo)
{
    CursoDePaciente c;
    auto& pantalla = c.abrir();
    // A file where the folder should be.
    Testing::writeFile(c.dir.file("Reports_Excel"), "not a folder");
    // A plain file holds the folder's name, so the folder cannot be created whatever rights or
    // free space the machine has.
    pantalla.bExportHistory();
    // activeInHierarchy() also asks for active parents, so a notice inside a hidden panel would
    // not pass.
    EXPECT_TRUE(c.engine().find("exportFailure")->activeInHierarchy());
    EXPECT_EQ(c.texto("exportFailureText"),
        "The history file could not be saved. Check the free space and try again.");
}

TEST(PatientProgress, TheWayBackLeadsWhereTheScreenWasOpenedFrom)
{
    for (char const* desde : { "S9resultados", "S2buscarUsuario" }) {
        CursoDePaciente c;
        c.estado().usuarioActual.setSesion(8);
        c.engine().loadSceneNow(desde);
        c.engine().runFrames(1, 1.0 / 60);
        // The progress screen has to be loaded straight after the scene under test, because its
        // origin is the scene that was showing before it.
        auto& pantalla = c.abrir();
        EXPECT_EQ(pantalla.origin(), desde);
        pantalla.bAtras();
        c.engine().runFrames(1, 1.0 / 60);
        EXPECT_EQ(c.engine().sceneName(), desde);
    }
}

namespace {

// The session report of the shown session with its progress pages, written in one go.
std::string reportOf(CursoDePaciente& c, pdfBuilder::Flags const& flags, int leng = 0)
{
    pdfBuilder::Paths snapshots;
    std::filesystem::create_directories(c.dir.file("Imagenes"));
    for (int i = 0; i < 4; ++i) {
        QImage shot(1840, 920, QImage::Format_RGB32);
        // The red part is 0, 40, 80 and 120, so the four pictures differ from one another.
        shot.fill(QColor(40 * i, 120, 200));
        snapshots[i] = c.dir.file("Imagenes/" + std::to_string(i) + "_image.jpg");
        EXPECT_TRUE(shot.save(QString::fromStdString(snapshots[i]), "JPEG", 75));
    }
    auto const& paciente = c.estado().usuarioActual;
    pdfBuilder builder;
    // The exercises' course is gathered here for the current patient, whose session the caller
    // must have set already.
    builder.contents = { paciente, 63, "", "", ProgressReport::of(paciente.idUser) };
    std::string resources = c.engine().services().resourcePath("MediaPosturographyReport");
    std::string path = c.dir.file("report.pdf");
    // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
    // gives back a value.
    EXPECT_EQ(builder.buildNow(resources, flags, snapshots, resources + "/background.jpg", path, leng), "");
    return path;
}

} // namespace

TEST(PatientProgress, TheReportChartsTheSessionsExercisesWithTheNumbersOfTheScreen)
{
    CursoDePaciente c;
    // The report is of a March session, yet its progress pages run to the patient's latest values:
    // the taps go from 42 to the 50 of June.
    c.estado().usuarioActual.setSesion(5);
    c.estado().usuarioActual.setFechaSesion("14/03/2025 09:40");
    // The session held tapping, pinch and coordination: their eleven charts (the pinch's
    // eight, a value on either arm each) fill a page of eight and a second one.
    auto path = reportOf(c, { true, false, true, false, false, true });
    EXPECT_EQ(Testing::pdfInfo(path, "Pages"), "6") << "patient page, three pair pages, two of progress";
    // Page 5 takes the taps and seven of the pinch's eight charts. The little finger's maximum and
    // the two coordination charts, 11 - 8 = 3, go over to page 6.
    auto first = Testing::pdfText(path, 5);
    auto second = Testing::pdfText(path, 6);
    for (char const* expected :
        { "Progress across sessions", "Mean taps (n)", "Index · Mean minimum distance (cm)",
            // Taps: left 42 to 50, +8, +19.0 %; right 50 to 55, +5, +10.0 %; (50 - 55) / 55.
            "+19.0 %", "+10.0 %", "Asymmetry -9.1 %",
            // Index pinch: (1.5 - 1) / 1.
            "Asymmetry +50.0 %", "Affected arm: Left" }) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected << " in\n" << first;
    }
    for (char const* expected : { "Progress across sessions", "Little · Mean maximum distance (cm)",
             "Mean time (s) (lower is better)", "-25.0 %", "Asymmetry +20.0 %", "Asymmetry 0.0 %" }) {
        EXPECT_NE(second.find(expected), std::string::npos) << expected << " in\n" << second;
    }
    // The patient has a drawing value in the history, but the flag of exercise 4 is off for this
    // report, so its charts stay out.
    EXPECT_EQ(first.find("Mean deviation"), std::string::npos) << "the drawing test was not in the session";
}

TEST(PatientProgress, AReportOfTheOnlySessionHasNoProgressPage)
{
    CursoDePaciente c("update Sesion set idUser = 2 where idSesion <> 1");
    c.estado().usuarioActual.setSesion(1);
    auto path = reportOf(c, { true, false, false, false, true, true });
    // Exercises share pages in pairs, 0 with 1, 2 with 3 and 4 with 5. Here 0, 4 and 5 need two
    // pages, and the patient page makes three.
    EXPECT_EQ(Testing::pdfInfo(path, "Pages"), "3");
    // Without a page number the text of the whole document is searched.
    EXPECT_EQ(Testing::pdfText(path).find("Progress across sessions"), std::string::npos);
}
