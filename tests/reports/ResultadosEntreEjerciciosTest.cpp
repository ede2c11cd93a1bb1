/*
 * Checks the screen shown between repetitions of an exercise: the table of means, the chart, the
 * list of saved repetitions, and the pending run that waits for Accept or Decline. HubConFilas
 * saves result strings, with fields split by semicolons, and opens the screen; the tests then read
 * labels, buttons and chart data by object name. A pending run is made by setting LastTask and the
 * measured values in datos() and calling irAlHub() again, so that the screen opens with them.
 * Accepting or deleting must keep the table, chart, list and button states in step with the
 * database, which several tests read back directly.
 */
#include "platform/services/Log.h"
#include "platform/ui/Chart.h"
#include "reports/LecturaResultados.h"
#include "reports/sResultadosEntreEjercicios.h"
#include "support/SesionDePrueba.h"

#include <SQLiteCpp/Database.h>

using Platform::Log;

namespace {

// A session whose current exercise already holds the given stored results strings.
struct HubConFilas : Testing::SesionDePrueba {
    // Makes the given exercise the only one of the session and saves the rows in order, which is
    // the order the repetitions are numbered in. The hub is opened last so that it finds them. The
    // checks are EXPECT because a fatal assertion cannot be used in a constructor.
    HubConFilas(int id, std::vector<std::string> const& filas)
        : SesionDePrueba({ id })
    {
        for (auto const& r : filas)
            EXPECT_TRUE(estado().acceso->createEjercicio(Ejercicio(id, idSesion(), r), 0));
        irAlHub();
    }
    // Looks the component up on each call, so no reference is carried over a later irAlHub().
    sResultadosEntreEjercicios& hub() { return *objeto("Canvas").get<sResultadosEntreEjercicios>(); }
    Platform::ChartData const& grafico() { return hub().chartData->data; }
};

// For tests where the number of runs matters and their values do not.
std::vector<std::string> repetir(std::string const& fila, int veces)
{
    return std::vector<std::string>(veces, fila);
}

} // namespace

TEST(ResultadosEntreEjercicios, MeansOfTwoValueExercisesAndTheirRepetitionCounts)
{
    // Pinch: minima 0-3, maxima 4-7, counts 8-12, broken contacts 13-16.
    HubConFilas s(2, { "1;2;3;4;8;9;10;11;1;1;0;2;0;0;0;0;0;", "3;2;1;0;10;9;8;7;1;1;0;0;0;0;0;0;0;" });
    EXPECT_EQ(s.texto("media[0][0]"), "Index");
    EXPECT_EQ(s.texto("media[0][1]"), "2.0") << "(1 + 3) / 2 cm";
    EXPECT_EQ(s.texto("media[0][2]"), "9.0") << "(8 + 10) / 2 cm";
    // Repetitions are added up over the runs: 1 + 1 for the index finger.
    EXPECT_EQ(s.texto("media[0][3]"), "2");
    EXPECT_EQ(s.texto("media[2][1]"), "-") << "a finger without repetitions shows no mean";
    EXPECT_EQ(s.texto("media[2][3]"), "0");
    // Only the first run measured the little finger: its values, not (11 + 7) / 2.
    EXPECT_EQ(s.texto("media[3][1]"), "4.0");
    EXPECT_EQ(s.texto("media[3][2]"), "11.0");
    // The count is still the sum 2 + 0, although only the first run enters the means.
    EXPECT_EQ(s.texto("media[3][3]"), "2");
    EXPECT_EQ(s.texto("headerText[1]"), "Mean minimum distance (cm)");
    EXPECT_EQ(s.texto("headerText[3]"), "Repetitions");
    // Position 4 of each row, the index finger's maximum.
    EXPECT_EQ(s.grafico().series.at(0).values, (std::vector<float> { 8, 10 }))
        << "the chart plots the maxima";
    EXPECT_EQ(s.grafico().series.at(3).name, "Little");
}

TEST(ResultadosEntreEjercicios, TheChartShowsTheLatestFiveOrWithFourVariablesThreeRepetitions)
{
    {
        // Seven runs with 1 to 7 taps, so each plotted value also tells which run it came from.
        // The oldest two drop out and the rest keep their own numbers, 3 to 7.
        HubConFilas uno(
            0, { "1;1;0;0;", "2;1;0;0;", "3;1;0;0;", "4;1;0;0;", "5;1;0;0;", "6;1;0;0;", "7;1;0;0;" });
        EXPECT_EQ(uno.grafico().categories,
            (std::vector<std::string> {
                "Repetition 3", "Repetition 4", "Repetition 5", "Repetition 6", "Repetition 7" }));
        EXPECT_EQ(uno.grafico().series.at(0).values, (std::vector<float> { 3, 4, 5, 6, 7 }));
        EXPECT_EQ(uno.grafico().series.at(0).name, "Taps (n)");
        EXPECT_EQ(uno.hub().chartData->legendRows(), 1);
        // The mean takes in all seven runs, 28 / 7 = 4; the five plotted ones alone would give 5.
        EXPECT_EQ(uno.texto("media[0][0]"), "4.0") << "(1 + 2 + ... + 7) / 7 taps";
        EXPECT_EQ(uno.texto("media[0][1]"), "7");
    }
    HubConFilas cuatro(4, repetir("1.5;2;0.5;1;1;1;1;1;0;1;1;1;1;a;b;c;d;", 7));
    // Four series leave room for three repetitions only, and their legend needs a second row.
    EXPECT_EQ(cuatro.grafico().categories,
        (std::vector<std::string> { "Repetition 5", "Repetition 6", "Repetition 7" }));
    EXPECT_EQ(cuatro.grafico().series.size(), 4u);
    EXPECT_EQ(cuatro.grafico().series.at(3).name, "Spiral");
    EXPECT_EQ(cuatro.hub().chartData->legendRows(), 2);
}

TEST(ResultadosEntreEjercicios, EachExercisePlotsItsOwnValue)
{
    // In each row the neighbouring field differs from the plotted one, so reading the wrong
    // position shows: exercise 3 would plot 2.5 instead of 14.
    struct {
        int id;
        char const* fila;
        float plotted;
    } const casos[] = {
        { 3, "2.5;14;1;0.8;", 14 }, // the largest area
        { 5, "18.2;32;1;2;0;", 18.2f }, // the time
        { 1, "9;8;7;6;5;1;1;1;1;1;0;", 9 }, // each finger's taps
    };
    for (auto const& c : casos) {
        HubConFilas s(c.id, { c.fila });
        EXPECT_FLOAT_EQ(s.grafico().series.at(0).values.at(0), c.plotted) << c.id;
    }
}

TEST(ResultadosEntreEjercicios, WithoutSavedRowsTheTableShowsDashesAndTheChartNothing)
{
    HubConFilas s(5, {});
    EXPECT_EQ(s.texto("media[0][0]"), "-");
    EXPECT_EQ(s.texto("media[0][1]"), "-");
    EXPECT_EQ(s.texto("media[0][2]"), "0");
    EXPECT_FALSE(s.pulsable("sceneButtons[2]"));
    // An empty chart keeps one blank category and a series that is not shown, rather than empty
    // lists, so series.at(0) stays valid.
    EXPECT_EQ(s.grafico().categories, (std::vector<std::string> { " " }));
    EXPECT_FALSE(s.grafico().series.at(0).shown);
    EXPECT_TRUE(s.visible("graficoVacio"));
}

TEST(ResultadosEntreEjercicios, StoredResultsThatStopShortOrAreNotNumbersShowWhatTheyHold)
{
    Log::beginCapture();
    // An empty row, one that stops after a number, one without numbers, and one of nine fields.
    // The last gives the index finger a minimum of 1, a maximum of 6 and a count of 1.
    HubConFilas s(2, { "", "4;", "x;y;z;", "1;1;1;1;6;6;6;6;1;" });
    // Only the last run holds a repetition count for the index (position 8): the runs
    // without one measured nothing and stay out of the mean.
    EXPECT_EQ(s.texto("media[0][1]"), "1.0");
    EXPECT_EQ(s.texto("media[0][2]"), "6.0");
    EXPECT_EQ(s.texto("media[0][3]"), "1");
    // The last run holds 1 and 6 for the middle finger too, but ends before its count at position
    // 9, so they are not used.
    EXPECT_EQ(s.texto("media[1][1]"), "-");
    // Runs that measured nothing still count as repetitions here: four rows, of which the latest
    // three are shown.
    EXPECT_EQ(s.grafico().categories.size(), 3u) << "four fingers: the latest three";
    EXPECT_TRUE(Log::contains("fewer than 12 numbers"));

    // A pending run with no measured values, to see that the pending table copes with fingers that
    // were not tested.
    s.datos().LastTask = Ejercicio(0, 0);
    s.irAlHub();
    EXPECT_EQ(s.texto("ultima[0][1]"), "-") << "a finger the pending run did not test";
}

TEST(ResultadosEntreEjercicios, AcceptingAddsTheRunToTheMeansAndTheChartAndUnlocksMovingOn)
{
    HubConFilas s(0, {});
    // LastTask marks a run as pending. The values sit beside it in datos(), and the count in
    // repetitions says that something was measured; with a count of 0 Accept would be disabled.
    s.datos().LastTask = Ejercicio(0, 0);
    s.datos().numToques = 30;
    s.datos().repetitions[0] = 1;
    s.irAlHub();
    // Nothing is saved yet, so moving on is locked until Accept stores the run.
    EXPECT_FALSE(s.pulsable("sceneButtons[2]"));
    EXPECT_EQ(s.texto("headerRepText[0]"), "Taps (n)");
    s.pulsar("Accept");
    EXPECT_EQ(s.texto("media[0][0]"), "30.0");
    EXPECT_EQ(s.grafico().categories, (std::vector<std::string> { "Repetition 1" }));
    EXPECT_TRUE(s.grafico().series.at(0).shown);
    EXPECT_TRUE(s.visible("chart"));
    EXPECT_TRUE(s.pulsable("sceneButtons[2]"));
    EXPECT_TRUE(s.pulsable("sceneButtons[1]"));
    EXPECT_EQ(s.texto("t_text[7]"), "Repeat");
}

TEST(ResultadosEntreEjercicios, AFailedSaveIsShownAndTheRepetitionCanBeAcceptedAgain)
{
    HubConFilas s(3, {});
    s.datos().LastTask = Ejercicio(0, 0);
    s.datos().areaMaxima = 12;
    s.datos().repetitions[0] = 1;
    s.irAlHub();
    {
        // A trigger that aborts every insert into Ejercicio imitates a full disk. It is added
        // through a second connection, which the block closes before Accept is pressed, and after
        // the hub has opened.
        SQLite::Database otra(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        otra.exec("CREATE TRIGGER lleno BEFORE INSERT ON Ejercicio BEGIN SELECT RAISE(ABORT, 'database or "
                  "disk is full'); END");
    }
    Log::beginCapture();
    s.pulsar("Accept");
    EXPECT_TRUE(Log::contains("database or disk is full"));
    EXPECT_TRUE(Log::contains("it stays pending"));
    EXPECT_TRUE(s.visible("avisoGuardado"));
    EXPECT_EQ(s.texto("t_text[16]").rfind("The repetition could not be saved", 0), 0u);
    // After a failed save the run must still be on offer: its panel visible, Accept usable,
    // LastTask set, and the means without it. Clearing LastTask before the insert succeeds would
    // lose the measurement.
    EXPECT_TRUE(s.visible("LastRepParent"));
    EXPECT_TRUE(s.pulsable("Accept"));
    EXPECT_TRUE(s.datos().LastTask);
    EXPECT_EQ(s.texto("media[0][1]"), "-");
    EXPECT_FALSE(s.control().algoGuardado);

    {
        // Removing the trigger lets the same pending run be saved with no new measurement.
        SQLite::Database otra(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        otra.exec("DROP TRIGGER lleno");
    }
    s.pulsar("Accept");
    EXPECT_FALSE(s.visible("avisoGuardado"));
    EXPECT_EQ(s.texto("media[0][1]"), "12.0");
    // Exactly one row: the failed attempt left nothing behind and the second did not save twice.
    EXPECT_EQ(s.guardadas(3).size(), 1u);
    EXPECT_TRUE(s.control().algoGuardado);
}

TEST(ResultadosEntreEjercicios, DeletingAsksOnceThenClearsTheTableAndTheChart)
{
    HubConFilas s(0, { "5;1;0;0;", "7;1;0;0;" });
    EXPECT_EQ(s.texto("media[0][0]"), "6.0") << "(5 + 7) / 2 taps";
    // This button only opens the question. Rows go when DeleteData is pressed, and CancelarBorrado
    // leaves them alone.
    s.pulsar("sceneButtons[4]");
    EXPECT_TRUE(s.visible("confirmarBorrado"));
    // A non-empty answer from pressAt() means that the press did not reach the button.
    EXPECT_FALSE(s.runner.pressAt(s.objeto("sceneButtons[1]")).empty()) << "the question covers the screen";
    s.pulsar("CancelarBorrado");
    EXPECT_EQ(s.guardadas(0).size(), 2u);

    s.pulsar("sceneButtons[4]");
    s.pulsar("DeleteData");
    EXPECT_TRUE(s.guardadas(0).empty());
    EXPECT_FALSE(s.visible("confirmarBorrado"));
    EXPECT_EQ(s.texto("media[0][0]"), "-");
    EXPECT_EQ(s.texto("media[0][1]"), "0");
    // With the last row gone the screen must match one that never had any: dashes, a blank
    // category, moving on locked and the caption back to Start.
    EXPECT_EQ(s.grafico().categories, (std::vector<std::string> { " " }));
    EXPECT_FALSE(s.pulsable("sceneButtons[2]"));
    EXPECT_EQ(s.texto("t_text[7]"), "Start");
}

TEST(ResultadosEntreEjercicios, TheStartCaptionBecomesRepeatInEitherLanguage)
{
    HubConFilas s(1, { "1;1;1;1;1;1;0;0;0;0;0;" });
    EXPECT_EQ(s.texto("t_text[7]"), "Repeat");
    // The captions are read in the new language when the hub opens again, so the saved row must
    // now turn the Spanish start caption into its own word for repeat.
    s.estado().setLenguage(1);
    s.irAlHub();
    EXPECT_EQ(s.texto("t_text[7]"), "Repetir");
    EXPECT_EQ(s.texto("headerText[1]"), "Media toques (n)");
    EXPECT_EQ(s.hub().dataSeriesStrings.at(0), "Pulgar");

    auto* caption = s.hub().sceneButtons[1]->caption();
    caption->setText("Go on");
    // Only the start caption is exchanged; a button that says something else keeps its text when
    // the check runs again.
    s.hub().CheckNextButton(1);
    EXPECT_EQ(caption->text(), "Go on");
}

TEST(ResultadosEntreEjercicios, MeanCaptionsLoseTheWordForMeanAndStartInCapitals)
{
    // Only the first word for mean is dropped, so "Mean Media x" keeps its second one. The
    // accented first letters take two bytes in UTF-8 and must be capitalised as a whole, and an
    // empty text has no first letter to change.
    struct {
        char const* texto;
        char const* fijo;
    } const casos[] = {
        { "Mean taps (n)", "Taps (n)" },
        { "Media área máxima (cm²)", "Área máxima (cm²)" },
        { "Mean Media x", "Media x" },
        { "índice", "Índice" },
        { "taps", "Taps" },
        { "", "" },
    };
    for (auto const& c : casos)
        EXPECT_EQ(sResultadosEntreEjercicios::GetFixedMeanString(c.texto), c.fijo) << c.texto;
}

TEST(ResultadosEntreEjercicios, CaptionBarsAreSizedByTheirColumnCount)
{
    HubConFilas s(0, {});
    float const u = sResultadosEntreEjercicios::unidadTabla;
    // Each further column adds 90.5 units to the means bar: 202.5, 293, 383.5. The repetition bar
    // is as wide as a means bar with one column fewer, 202.5 - 90.5 = 112 for the first case.
    struct {
        int columnas;
        float medias;
        float rep;
    } const casos[] = { { 1, 202.5f, 112 }, { 2, 293, 202.5f }, { 3, 383.5f, 293 } };
    for (auto const& c : casos) {
        // Takes the column count and the positions of the means bar and of the repetition bar, in
        // table units; the resulting rects are scaled by unidadTabla.
        s.hub().SetHeaderProperties(c.columnas, { -100, -20 }, { -96.74999f, -50 });
        EXPECT_FLOAT_EQ(s.hub().HeaderPanel->rect().size.x, c.medias * u);
        EXPECT_FLOAT_EQ(s.hub().HeaderRepPanel->rect().size.x, c.rep * u);
        // Three lines of captions, the bar's top where a bar of one line had it: at
        // -20 + 30 / 2 = -5 units.
        auto const& barra = s.hub().HeaderPanel->rect();
        EXPECT_FLOAT_EQ(barra.size.y, s.hub().alturaBarra * u);
        EXPECT_FLOAT_EQ(barra.position.y + barra.size.y / 2, -5 * u);
        // Both bars end up 4.5 units left of the x passed in, whatever the column count: -100 -
        // 4.5 = -104.5 and -96.74999 - 4.5 = -101.24999.
        EXPECT_FLOAT_EQ(s.hub().HeaderPanel->rect().position.x, -104.5f * u);
        EXPECT_FLOAT_EQ(s.hub().HeaderRepPanel->rect().position.x, -101.24999f * u);
    }
}

TEST(ResultadosEntreEjercicios, WithoutASessionTheHubShowsNothingAndStaysUsable)
{
    Testing::TempDir dir;
    // Built directly on an empty folder because SesionDePrueba would bring a session with it.
    Application app({ dir.path().string(), "", true });
    app.engine().runFrames(1, 1.0 / 60);
    Log::beginCapture();
    ASSERT_TRUE(app.engine().loadSceneNow("S5ResultadosEntreEjercicios"));
    app.engine().runFrames(2, 1.0 / 60);
    EXPECT_TRUE(Log::contains("there is no current exercise"));
    auto* hub = app.engine().find("Canvas")->get<sResultadosEntreEjercicios>();
    // No panels are set up without an exercise, so code that goes through them must cope with an
    // empty list.
    EXPECT_TRUE(hub->panels.empty());
    EXPECT_FALSE(hub->sceneButtons[2]->interactable());
    EXPECT_TRUE(hub->sceneButtons[0]->interactable()) << "the way out stays open";
}

// A pinch with one finger and then Next measures nothing: there is no repetition to keep.
TEST(ResultadosEntreEjercicios, ARunThatMeasuredNothingIsNotOfferedForAcceptButForRepeat)
{
    HubConFilas s(2, {});
    s.datos().LastTask = Ejercicio(0, 0);
    s.irAlHub();
    EXPECT_TRUE(s.visible("LastRepParent"));
    EXPECT_FALSE(s.pulsable("Accept"));
    EXPECT_NE(s.texto("t_text[2]").find("Nothing was measured"), std::string::npos) << s.texto("t_text[2]");
    EXPECT_TRUE(s.pulsable("sceneButtons[1]")) << "Repeat is offered";
    // Calls the method directly, past the disabled button: Accept() itself has to refuse a run
    // without repetitions.
    s.hub().Accept();
    EXPECT_TRUE(s.guardadas(2).empty());
    EXPECT_EQ(s.texto("media[0][3]"), "0");

    // One finger measured is a repetition to keep.
    s.datos().minimos[0] = 1.5f;
    s.datos().repetitions[0] = 1;
    // Whether Accept is usable is settled when the hub opens, so the changed values need a new
    // visit.
    s.irAlHub();
    EXPECT_TRUE(s.pulsable("Accept"));
}

TEST(ResultadosEntreEjercicios, DeletingOneRepetitionAsksThenTakesThatRunAndItsTouchLogOnly)
{
    HubConFilas s(0, { "10;1;0;0;", "14;1;0;0;", "6;1;0;0;" });
    EXPECT_EQ(s.texto("media[0][0]"), "10.0") << "(10 + 14 + 6) / 3 taps";
    EXPECT_EQ(s.texto("media[0][1]"), "3");
    EXPECT_EQ(s.texto("guardada[1][0]"), "Repetition 2");
    EXPECT_EQ(s.texto("guardada[1][1]"), "Taps (n) 14");
    // The row ids are kept from before the deletion to tell later which runs are left.
    auto filas = s.guardadas(0);
    ASSERT_EQ(filas.size(), 3u);
    {
        // Gives each run one touch, tied to it by the row id, so that the log shows whose touches
        // a deletion removes.
        SQLite::Database db(s.estado().acceso->path(), SQLite::OPEN_READWRITE);
        for (auto const& f : filas)
            db.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) VALUES (" + std::to_string(f.rowid)
                + ", 0, 'down', 700, 700, 0)");
    }

    // Rows are indexed from 0, so this is the button of repetition 2, the run with 14 taps.
    s.pulsar("borrarGuardada[1]");
    EXPECT_TRUE(s.visible("confirmarBorrado"));
    EXPECT_EQ(s.texto("t_text[13]"), "Delete repetition 2 (Taps (n) 14)? This cannot be undone.");
    s.pulsar("CancelarBorrado");
    EXPECT_EQ(s.guardadas(0).size(), 3u);
    // Asking about them all after cancelling one asks about them all.
    s.pulsar("sceneButtons[4]");
    // The question must forget the single run chosen before the cancel; otherwise DeleteData could
    // act on something other than what is asked.
    EXPECT_EQ(
        s.texto("t_text[13]"), "Delete every saved repetition of this exercise? This cannot be undone.");
    s.pulsar("CancelarBorrado");

    s.pulsar("borrarGuardada[1]");
    s.pulsar("DeleteData");
    auto quedan = s.guardadas(0);
    ASSERT_EQ(quedan.size(), 2u);
    // First and third run remain, so it was the chosen row that went and not the first or last.
    EXPECT_EQ(quedan[0].rowid, filas[0].rowid);
    EXPECT_EQ(quedan[1].rowid, filas[2].rowid);
    EXPECT_FALSE(s.visible("confirmarBorrado"));
    EXPECT_EQ(s.texto("media[0][0]"), "8.0") << "(10 + 6) / 2 taps";
    EXPECT_EQ(s.texto("media[0][1]"), "2");
    // Repetitions are numbered by their place among those left: the former third run, with 6 taps,
    // is now Repetition 2.
    EXPECT_EQ(s.grafico().categories, (std::vector<std::string> { "Repetition 1", "Repetition 2" }));
    EXPECT_EQ(s.grafico().series.at(0).values, (std::vector<float> { 10, 6 }));
    EXPECT_EQ(s.texto("guardada[1][1]"), "Taps (n) 6");
    EXPECT_FALSE(s.visible("guardada[2]"));
    {
        SQLite::Database db(s.estado().acceso->path());
        // Lists the runs that still have touches, in order, as text joined by commas. The deleted
        // run must be missing and the other two untouched.
        EXPECT_EQ(db.execAndGet("SELECT group_concat(run) FROM (SELECT run FROM TouchEvent ORDER BY run)")
                      .getString(),
            std::to_string(filas[0].rowid) + "," + std::to_string(filas[2].rowid));
    }

    // The last ones go one by one, and the hub is back where nothing was saved.
    s.pulsar("borrarGuardada[1]");
    s.pulsar("DeleteData");
    // The list closes up after each deletion, so the run left over is at index 0.
    s.pulsar("borrarGuardada[0]");
    s.pulsar("DeleteData");
    EXPECT_TRUE(s.guardadas(0).empty());
    EXPECT_EQ(s.texto("media[0][0]"), "-");
    EXPECT_EQ(s.texto("media[0][1]"), "0");
    EXPECT_FALSE(s.visible("guardada[0]"));
    EXPECT_FALSE(s.pulsable("sceneButtons[2]"));
    EXPECT_EQ(s.texto("t_text[7]"), "Start");
}

TEST(ResultadosEntreEjercicios, EachSavedRowSaysWhatItsRepetitionMeasured)
{
    // Areas are rounded to one decimal, 3.46 to 3.5 and 12.04 to 12.0, and times get two, 21.5 to
    // 21.50. Counts of a single run stay whole, unlike their means, which have one decimal. A run
    // with nothing measured shows a dash.
    struct {
        int id;
        char const* fila;
        char const* dice;
    } const casos[] = {
        // Taps of the thumb, index and little finger; the middle and ring were not tested.
        { 1, "4;6;0;0;2;1;1;0;0;1;", "Thumb 4 \u00b7 Index 6 \u00b7 Little 2" },
        // Pinch minima, maxima and counts per finger; the ring finger was not tested.
        { 2, "1;2;3;4;8;9;10;11;1;1;0;2;0;0;0;0;",
            "Index 1.0 / 8.0 \u00b7 Middle 2.0 / 9.0 \u00b7 Little 4.0 / 11.0" },
        { 3, "3.46;12.04;1;0.8;", "Minimum area (cm\u00b2) 3.5 \u00b7 Maximum area (cm\u00b2) 12.0" },
        { 5, "21.5;32;1;", "Time (s) 21.50 \u00b7 Points pressed (n) 32" },
        // Nothing measured at all.
        { 0, "0;0;", "-" },
    };
    for (auto const& c : casos) {
        HubConFilas s(c.id, { c.fila });
        EXPECT_EQ(s.texto("guardada[0][1]"), c.dice) << c.id;
    }
}

TEST(ResultadosEntreEjercicios, WhileARepetitionIsPendingNoSavedOneCanBeDeleted)
{
    HubConFilas s(0, { "10;1;0;0;" });
    s.datos().LastTask = Ejercicio(0, 0);
    s.datos().numToques = 30;
    s.datos().repetitions[0] = 1;
    s.irAlHub();
    // The button stays in view but is disabled, and works again once the pending run has been
    // dealt with.
    EXPECT_TRUE(s.visible("borrarGuardada[0]"));
    EXPECT_FALSE(s.pulsable("borrarGuardada[0]"));
    s.pulsar("Accept");
    EXPECT_TRUE(s.pulsable("borrarGuardada[0]"));
    // The accepted run joins the end of the list, after the one saved earlier.
    EXPECT_EQ(s.texto("guardada[1][1]"), "Taps (n) 30");
}

TEST(ResultadosEntreEjercicios, MovingOnWaitsUntilThePendingRepetitionIsKeptOrDiscarded)
{
    // Both ways out of the pending state are tried on a fresh hub, with one saved run that would
    // open the way on if nothing were pending.
    for (bool keep : { true, false }) {
        HubConFilas s(0, { "10;1;0;0;" });
        s.datos().LastTask = Ejercicio(0, 0);
        s.datos().numToques = 30;
        s.datos().repetitions[0] = 1;
        s.irAlHub();
        EXPECT_FALSE(s.pulsable("sceneButtons[2]"))
            << "a saved repetition must not open the way past the pending one";
        // Accept stores the run and Decline drops it; either one ends the pending state and
        // unlocks moving on.
        s.pulsar(keep ? "Accept" : "Decline");
        EXPECT_TRUE(s.pulsable("sceneButtons[2]")) << keep;
        // Kept: the saved 10 taps and the new 30.
        EXPECT_EQ(s.guardadas(0).size(), keep ? 2u : 1u);
    }
}
