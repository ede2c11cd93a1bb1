/*
 * Drives the figure tracing test through real scenes with simulated touches and checks the ink,
 * the recorded points, the measured deviation, the collected values and the picture on disk.
 * GrafoRun stores a patient and a session, fixes the clock and the density, and loads the scene.
 * The tests then step frames, usually past the loading second first, because strokes made before
 * that are ignored. Touches reach the scene through the engine's input queue and take effect only
 * when a frame runs, so a queued event is followed by frames. Results are read from the scene's
 * component, its shown objects, the shared DatosQueGuardar and the global EstadoJuego, whose
 * escena holds the current figure from 0 to 3.
 */
#include "exercises/grafo/Grafomotricidad.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseRun.h"
#include "exercises/grafo/Grafo.h"
#include "exercises/grafo/GrafoTestScene.h"
#include "exercises/grafo/TraceEvaluation.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/TextAudit.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickSound.h"
#include "platform/ui/Theme.h"

#include <QImage>
#include <cmath>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

using Region = Grafomotricidad::Region;

// The drawing test in a stored session of the drawing and the coordination test, as
// the sequencer starts it, at a chosen figure and density. `fields` replaces the
// scene's eight field assets (by absolute paths) before the scene is created.
struct GrafoRun : Testing::ExerciseRun {
    int session { -1 };

    // The order matters: the session, the figure in escena, the density and the fixed time are all
    // in place before the scene is loaded, since the field is read as soon as the scene is
    // created. The base class starts on S1login, so the drawing scene is a second load.
    explicit GrafoRun(int figura = 0, float dpi = 160, std::vector<std::string> fields = {})
        : ExerciseRun("S1login")
    {
        auto* estado = EstadoJuego::estadoJuego;
        Usuario patient(-1, "Ana", 2, "", "", "01/02/1960");
        patient.CrearUserBBDD(*estado->acceso);
        patient.setListaIDJuegos({ 4, 5 });
        patient.setBrazo("0");
        session = patient.CrearSesion(*estado->acceso);
        patient.setListaJuegos({ Ejercicio(4, session), Ejercicio(5, session) });
        estado->setUsuario(patient);
        estado->escena = figura;
        engine().sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>().ActualizarEjercicios();
        datos().LastTask = Ejercicio(0, 0);
        app.services().settings().setFloat("dpi", dpi);
        Clock::setFixed(Clock::LocalDateTime { 2026, 3, 4, 9, 5, 3 });

        if (fields.empty()) {
            engine().loadSceneNow("GrafoTest");
        } else {
            // A scene under its own name leaves the normal GrafoTest builder as it is. The paths
            // are swapped inside the builder because after loadSceneNow returns the fields have
            // already been read, and a change would come too late.
            auto names = engine().sceneList();
            names.push_back("GrafoPrueba");
            engine().setSceneList(names);
            engine().registerScene("GrafoPrueba", [fields](Object& root) {
                GrafoTestScene::buildScene(root);
                root.findChild("Main Camera")->get<Grafomotricidad>()->matrices = fields;
            });
            engine().loadSceneNow("GrafoPrueba");
        }
        // Counts frames from the drawing scene's load and not from that of S1login, which the base
        // constructor asked for.
        loadedAt = engine().frameCount();
    }
    // The fixed time is global, so it is lifted here to keep it from reaching the tests that run
    // afterwards.
    ~GrafoRun() { Clock::setFixed(std::nullopt); }

    Grafomotricidad& test() { return component<Grafomotricidad>("Main Camera"); }
    // Every stroke becomes one child of the camera object, with a Polyline that holds its points,
    // so the number of children is the number of strokes drawn.
    int strokes() { return static_cast<int>(object("Main Camera").children().size()); }
    // The loading sign is up for the first second, and 1.05 s lands just after it. Before that a
    // stroke leaves neither ink nor points.
    void pastLoading() { runUntil(1.05); }

    // Moves finger 0 only; a test that moves another finger queues its own event.
    void move(Vec2 p) { engine().queueInput({ InputEvent::Type::TouchMove, 0, p }); }
    // A finger through the points, one frame each, then lifted.
    void stroke(std::vector<Vec2> const& points)
    {
        // Precondition: at least one point, as front() of an empty vector is undefined. A single
        // point skips the loop and gives a press and a lift, which still counts as a stroke.
        down(0, points.front());
        frames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            move(points[i]);
            frames(1);
        }
        up(0);
        frames(1);
    }
    // The centre of a hit region, in screen pixels.
    Vec2 centreOf(Region const& r)
    {
        // Regions are given in canvasUnits, not in pixels, so the middle of the region is divided
        // by the units and multiplied by the screen size. This also allows a press where a control
        // would be while it is hidden, which a lookup by object name is not meant for.
        auto u = Grafomotricidad::canvasUnits;
        return { (r.x0 + r.x1) / 2 * engine().screenWidth() / u.x,
            (r.y0 + r.y1) / 2 * engine().screenHeight() / u.y };
    }
    using ExerciseRun::centreOf;
    void pause()
    {
        // Escape works as a switch: the first call opens the pause window and a second one closes
        // it.
        key(Key::Escape);
        frames(1);
    }
    // Counts the exercise rows the database holds for this session; zero means that leaving the
    // test saved nothing.
    size_t storedRows() { return EstadoJuego::estadoJuego->acceso->selectEjercicio(session).size(); }
};

// Five cells right of the M's left bar, from 300 to 650 pixels up: forty cells, each
// 50.625 pixels from the bar, 32.147 cm at 160 pixels per inch.
std::vector<Vec2> const besideTheBar { { 55 * 10.125f + 5 * 10.125f, 300 },
    { 55 * 10.125f + 5 * 10.125f, 650 } };

// Returns the full path, ready to be put into the list of field assets. The file lives only as
// long as the TempDir, so that must outlive the run that reads it.
std::string writeField(Testing::TempDir const& dir, std::string const& name, std::string const& text)
{
    Testing::writeFile(dir.file(name), text);
    return dir.file(name);
}

// A 160 x 120 field whose figure is the cells (100..120, 60), far right of the centre.
std::string offCentreField(bool vertical)
{
    // Each text line is one column i with its 120 values of j, and a value is the signed number of
    // cells to the nearest cell of the figure. At i = 90 the horizontal value is 10, at i = 130 it
    // is -10, and at j = 40 the vertical one is 20. Where both are 0, as at (110, 60), the cell
    // belongs to the figure.
    std::string text;
    for (int i = 0; i < 160; ++i) {
        for (int j = 0; j < 120; ++j) {
            int dx = std::clamp(i, 100, 120) - i;
            int dy = 60 - j;
            text += std::to_string(vertical ? dy : dx) + (j + 1 < 120 ? "," : "\n");
        }
    }
    return text;
}

} // namespace

TEST(Grafomotricidad, CaptureNamesAreSafeForAPathAndTheResultsString)
{
    Clock::LocalDateTime nine { 2026, 1, 2, 9, 5, 3 };
    // Hours, minutes and seconds are written without leading zeros, so 09:05:03 becomes 9-5-3. The
    // figure's name comes from its index: 0 is M, 1 is 3, 2 is S and 3 is Spiral.
    EXPECT_EQ(Grafomotricidad::nombreCaptura("Ana", 12, 0, nine), "Ana_12_M.png_9-5-3");
    EXPECT_EQ(
        Grafomotricidad::nombreCaptura("Ana", 12, 3, { 2026, 1, 2, 23, 59, 0 }), "Ana_12_Spiral.png_23-59-0");
    // Each separator, wildcard, quote, bracket, pipe and tab turns into one underscore, so no
    // character is dropped and neighbouring letters stay apart.
    EXPECT_EQ(Grafomotricidad::nombreCaptura("a;b/c\\d:e*f?g\"h<i>j|k\tl", 3, 2, nine),
        "a_b_c_d_e_f_g_h_i_j_k_l_3_S.png_9-5-3");
    // Accented letters and spaces are kept; only the characters replaced above are a problem.
    EXPECT_EQ(Grafomotricidad::nombreCaptura("José Núñez", 1, 1, nine), "José Núñez_1_3.png_9-5-3");

    // A name of 300 two-byte letters is cut on a letter, so that the file name fits.
    std::string longName;
    for (int i = 0; i < 300; ++i)
        longName += "é";
    auto name = Grafomotricidad::nombreCaptura(longName, 7, 0, nine);
    // The 600 bytes of the name must shrink, since 255 bytes is the usual limit for one file name.
    // The limit here is 239 bytes and the ending takes 14, which leaves at most 225 for the name.
    // That is an odd number, so a cut by bytes alone could split a two-byte letter; 224 bytes, or
    // 112 letters, is the longest cut that fits.
    EXPECT_LE(name.size(), 255u - 16);
    std::string const rest = "_7_M.png_9-5-3";
    EXPECT_EQ(name.substr(name.size() - rest.size()), rest);
    EXPECT_EQ((name.size() - rest.size()) % 2, 0u) << "no letter split in half";
}

TEST(Grafomotricidad, TheFieldIsReadWhenTheSceneIsCreatedAndThePictureLiesOnItsCells)
{
    GrafoRun run(2);
    // No frame has run, so no start step either.
    auto& test = run.test();
    EXPECT_TRUE(test.campoCargado());
    EXPECT_EQ(test.tamX, 160);
    EXPECT_EQ(test.tamY, 120);
    // The offsets are cells per pixel: a pixel position times the offset gives its cell. For
    // example x = 607.5 times 160 / 1620 is cell 60.
    EXPECT_FLOAT_EQ(test.offSetX, 160.f / 1620);
    EXPECT_FLOAT_EQ(test.offSetY, 120.f / 1080);

    run.frames(1);
    for (int figura = 0; figura < 4; ++figura)
        EXPECT_EQ(run.shown("imagen[" + std::to_string(figura) + "]"), figura == 2);
    // The picture spans the figure's cells and two cells more on every side.
    int minI = 160, maxI = -1, minJ = 120, maxJ = -1;
    // A cell belongs to the figure when both components of its deviation are zero. The loop finds
    // the smallest rectangle that holds all such cells.
    for (int i = 0; i < 160; ++i) {
        for (int j = 0; j < 120; ++j) {
            if (test.matrizX.at(i, j) == 0 && test.matrizY.at(i, j) == 0) {
                minI = std::min(minI, i);
                maxI = std::max(maxI, i);
                minJ = std::min(minJ, j);
                maxJ = std::max(maxJ, j);
            }
        }
    }
    // One cell is 1620 / 160 = 10.125 units wide and 1080 / 120 = 9 units high. If the picture
    // were off by a cell, a patient tracing it exactly would still be given a deviation.
    Box picture = run.object("imagen[2]").box();
    EXPECT_NEAR(picture.x, (minI - 2) * 10.125f, 1e-3);
    EXPECT_NEAR(picture.x + picture.width, (maxI + 2) * 10.125f, 1e-3);
    EXPECT_NEAR(picture.y, (minJ - 2) * 9.f, 1e-3);
    EXPECT_NEAR(picture.y + picture.height, (maxJ + 2) * 9.f, 1e-3);
}

TEST(Grafomotricidad, APictureBoxStartsAtTheFiguresFirstCellNotAtTheCentre)
{
    Testing::TempDir dir;
    auto x = writeField(dir, "x.txt", offCentreField(false));
    auto y = writeField(dir, "y.txt", offCentreField(true));
    // The list holds an x and a y file for each of the four figures, so the same pair is repeated
    // four times.
    GrafoRun run(0, 160, { x, y, x, y, x, y, x, y });
    run.frames(1);
    auto& grafo = run.component<Grafo>("Grafo");
    // Cell 100 of 160 over 1620 units, from the centre: 202.5; cell 60 of 120 is the centre row.
    EXPECT_FLOAT_EQ(grafo.maxPoints[0], 1620.f * 100 / 160 - 810);
    // The last cell, 120, lies at 1215 - 810 = 405. Both ends are right of the centre, so a search
    // for the extremes that started from 0 would wrongly give 0 as the left end.
    EXPECT_FLOAT_EQ(grafo.maxPoints[1], 1620.f * 120 / 160 - 810);
    EXPECT_FLOAT_EQ(grafo.maxPoints[2], 0);
    EXPECT_FLOAT_EQ(grafo.maxPoints[3], 0);
}

TEST(Grafomotricidad, NothingIsDrawnWhileLoadingAndThreeStrokesCountThree)
{
    GrafoRun run;
    run.frames(1);
    EXPECT_TRUE(run.shown("loading"));
    EXPECT_FALSE(run.shown("siguiente"));
    // This stroke comes during the loading second and must leave no trace, or it would be counted
    // with the three below.
    run.stroke({ { 700, 500 }, { 720, 520 } });
    EXPECT_EQ(run.strokes(), 0);
    EXPECT_TRUE(run.test().valores.empty());

    run.pastLoading();
    EXPECT_FALSE(run.shown("loading"));
    EXPECT_TRUE(run.shown("siguiente"));
    EXPECT_EQ(run.text("siguienteText"), "Finish");
    run.stroke({ { 700, 500 }, { 720, 520 }, { 740, 540 } });
    run.stroke({ { 900, 500 }, { 920, 520 } });
    // A press without movement is a stroke too, with one point.
    run.stroke({ { 400, 300 } });
    run.frames(1);
    EXPECT_EQ(run.strokes(), 3);
    EXPECT_EQ(run.test().grafoDiscontinuo, 3.f);
    // The stroke count is already in the shared data although Finish has not been pressed.
    EXPECT_EQ(run.datos().grafoDiscontinuo[0], 3.f);
    // Each stroke is opened by the marker; its points follow in order.
    std::vector<Vec2> expected { { 0, 0 }, { 700, 500 }, { 720, 520 }, { 740, 540 }, { 0, 0 }, { 900, 500 },
        { 920, 520 }, { 0, 0 }, { 400, 300 } };
    // The marker (0, 0) separates the strokes in one flat list: six points and three markers make
    // nine entries. The polylines hold the points without the marker, hence 3 for the first.
    EXPECT_EQ(run.test().valores, expected);
    EXPECT_EQ(run.object("Main Camera").children().front()->get<Polyline>()->pointCount(), 3);
}

TEST(Grafomotricidad, WhilePausedNoPointIsRecordedAndNoNewStrokeStarts)
{
    GrafoRun run;
    run.pastLoading();
    run.down(0, { 600, 400 });
    run.frames(1);
    run.pause();
    EXPECT_TRUE(run.shown("VentanaPAusa"));
    EXPECT_TRUE(run.test().PausaActiva);
    // The stroke begun before the pause ends with it: the ink is what is judged.
    run.move({ 650, 450 });
    run.frames(1);
    run.up(0);
    run.frames(1);
    EXPECT_EQ(run.object("Main Camera").children().front()->get<Polyline>()->pointCount(), 1);
    // The marker and the one point from before the pause; the move to (650, 450) was not recorded.
    EXPECT_EQ(run.test().valores.size(), 2u);
    // A press that starts while paused draws nothing.
    run.stroke({ { 900, 700 }, { 950, 750 } });
    EXPECT_EQ(run.strokes(), 1);
    EXPECT_EQ(run.test().valores.size(), 2u);

    run.pause();
    EXPECT_FALSE(run.shown("VentanaPAusa"));
    run.stroke({ { 900, 700 }, { 950, 750 } });
    EXPECT_EQ(run.strokes(), 2);
    // The two entries from before the pause plus a marker and two points.
    EXPECT_EQ(run.test().valores.size(), 5u);
}

TEST(Grafomotricidad, ThePauseControlOpensThePauseByTouchAndDrawsNoInk)
{
    GrafoRun run;
    run.pastLoading();
    // The box is in canvas coordinates and touches are in screen pixels, so the centre has to be
    // converted.
    Vec2 control = run.engine().canvasToScreen(run.object("bPause").box().center());
    run.down(0, control);
    run.frames(1);
    run.up(0);
    run.frames(1);
    EXPECT_TRUE(run.shown("VentanaPAusa"));
    EXPECT_TRUE(run.test().PausaActiva);
    EXPECT_EQ(run.strokes(), 0) << "the press on the pause control is no stroke";
    EXPECT_TRUE(run.test().valores.empty());

    // Continue, by touch, closes it, and the next stroke is the first.
    run.frames(12);
    run.down(0, run.engine().canvasToScreen(run.object("pausaContinuar").box().center()));
    run.frames(1);
    run.up(0);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa"));
    EXPECT_FALSE(run.test().PausaActiva);
    run.stroke({ { 900, 700 }, { 950, 750 } });
    EXPECT_EQ(run.strokes(), 1);
    // The stroke marker and the two points.
    EXPECT_EQ(run.test().valores.size(), 3u);
}

TEST(Grafomotricidad, TheFinishControlAndThePauseOptionsAreDrawnOnTheirRegions)
{
    GrafoRun run;
    run.pastLoading();
    run.pause();
    auto u = Grafomotricidad::canvasUnits;
    // The drawn controls are scene objects while the places that react are constants, so nothing
    // but this comparison ties the two together. The pause is open because the three options are
    // shown only then.
    std::pair<char const*, Region> const controls[] = {
        { "siguiente", Grafomotricidad::finishRegion },
        { "opcionResultados", Grafomotricidad::resultsRegion },
        { "opcionRepetir", Grafomotricidad::retryRegion },
        { "opcionSaltar", Grafomotricidad::skipRegion },
    };
    for (auto const& [name, region] : controls) {
        ASSERT_TRUE(run.shown(name)) << name;
        Box b = run.object(name).box();
        // The box corners go to screen pixels and from there to the regions' units, with the 1620
        // x 1080 screen as the scale.
        Vec2 low = run.engine().canvasToScreen({ b.x, b.y });
        Vec2 high = run.engine().canvasToScreen({ b.x + b.width, b.y + b.height });
        EXPECT_NEAR(low.x * u.x / 1620, region.x0, 1e-3) << name;
        EXPECT_NEAR(high.x * u.x / 1620, region.x1, 1e-3) << name;
        EXPECT_NEAR(low.y * u.y / 1080, region.y0, 1e-3) << name;
        EXPECT_NEAR(high.y * u.y / 1080, region.y1, 1e-3) << name;
    }
    // The bounds themselves do not count.
    EXPECT_FALSE(Grafomotricidad::finishRegion.contains({ 620, 40 }));
    EXPECT_TRUE(Grafomotricidad::finishRegion.contains({ 620.5f, 40 }));
}

TEST(Grafomotricidad, FinishingJudgesTheTraceAndHandsTheFigureOverWithItsCapture)
{
    GrafoRun run;
    // The capture is a picture of a drawn frame, so drawing has to be switched on for this test to
    // look at its pixels.
    run.engine().setRenderingEnabled(true);
    run.pastLoading();
    run.stroke(besideTheBar);
    run.tap(run.centreOf("siguiente"));
    EXPECT_TRUE(run.shown("PanelResultados"));
    EXPECT_FALSE(run.shown("siguiente"));
    EXPECT_TRUE(run.test().boolLoading);
    EXPECT_EQ(run.strokes(), 1) << "the press on the finish control draws no ink";
    // The stroke crosses rows 33 to 72, which makes 40 cells of 50.625 pixels: 2025 pixels / 160
    // per inch x 2.54 = 32.147 cm. The panel shows one decimal and the number of cells separately,
    // while sumaError keeps the full value.
    EXPECT_EQ(run.text("error"), "Total deviation, sum over the figure's cells\n32.1 cm");
    EXPECT_EQ(run.text("vuelta"), "40");
    EXPECT_NEAR(run.test().sumaError, 32.147, 1e-3);

    auto& datos = run.datos();
    EXPECT_EQ(datos.errorGrafo[0], DatosQueGuardar::Truncate1(32.147f));
    EXPECT_EQ(datos.grafoDiscontinuo[0], 1.f);
    EXPECT_EQ(datos.repetitions[0], 1);
    // The name can be predicted because the clock is fixed at 09:05:03 and the session number is
    // known.
    std::string path = run.dir.path().string() + "/Ana_" + std::to_string(run.session) + "_M.png_9-5-3";
    EXPECT_EQ(datos.pathGrafo[0], path);

    // The frame as drawn with the results panel: the ink is in it, beside the bar.
    QImage capture(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(capture.isNull());
    EXPECT_EQ(capture.size(), QSize(1620, 1080));
    // Image rows count from the top and screen positions from the bottom, so height 450 is row
    // 1080 - 1 - 450 = 629. It lies inside the stroke, which runs from 300 to 650. Thirty pixels
    // further right the page must be white, which shows that the ink colour is not simply
    // everywhere.
    QColor ink = capture.pixelColor(static_cast<int>(besideTheBar[0].x), 1080 - 1 - 450);
    EXPECT_EQ(ink, QColor(237, 25, 109));
    QColor page = capture.pixelColor(static_cast<int>(besideTheBar[0].x) + 30, 1080 - 1 - 450);
    EXPECT_EQ(page, QColor(255, 255, 255));

    // Two seconds on, the next figure, with the first one's values still collected.
    run.runUntil(run.engine().timeSinceSceneLoad() + 2.05);
    EXPECT_EQ(run.engine().sceneName(), "GrafoTest");
    EXPECT_EQ(EstadoJuego::estadoJuego->escena, 1);
    EXPECT_EQ(run.datos().errorGrafo[0], DatosQueGuardar::Truncate1(32.147f));
    EXPECT_EQ(run.text("figuraNumero"), "2 / 4");
}

TEST(Grafomotricidad, FinishIsUnavailableUntilTheFigureHasInk)
{
    GrafoRun run;
    run.pastLoading();
    EXPECT_TRUE(run.shown("siguiente"));
    // The control is visible but does not react, since a figure without ink has nothing to judge.
    EXPECT_FALSE(run.component<Button>("siguiente").interactable());
    // A press on it, held a moment, measures nothing and draws nothing.
    run.down(0, run.centreOf("siguiente"));
    run.frames(5);
    run.up(0);
    run.frames(3);
    EXPECT_FALSE(run.shown("PanelResultados"));
    EXPECT_FALSE(run.test().boolLoading);
    EXPECT_EQ(run.strokes(), 0);
    EXPECT_TRUE(run.test().valores.empty());
    EXPECT_EQ(run.datos().repetitions[0], 0);
    EXPECT_TRUE(run.datos().pathGrafo[0].empty());

    // The same press now works, so it was the missing ink that held it back.
    run.stroke(besideTheBar);
    EXPECT_TRUE(run.component<Button>("siguiente").interactable());
    run.tap(run.centreOf("siguiente"));
    EXPECT_TRUE(run.shown("PanelResultados"));
    EXPECT_EQ(run.datos().repetitions[0], 1);
}

// Finger 0 draws, finger 1 lands, finger 0 lifts, finger 1 goes on: two strokes, in the
// ink, in the stroke count and in the trace judged.
TEST(Grafomotricidad, AFingerThatStaysWhenTheDrawingOneLiftsDrawsTheNextStroke)
{
    GrafoRun run;
    run.pastLoading();
    run.down(0, { 600, 400 });
    run.frames(1);
    run.move({ 650, 450 });
    run.frames(1);
    run.down(1, { 900, 500 });
    run.frames(1); // finger 0 rests at (650, 450)
    run.up(0);
    run.frames(1);
    run.frames(1); // finger 1 takes over where it rests
    run.engine().queueInput({ InputEvent::Type::TouchMove, 1, { 950, 550 } });
    run.frames(1);
    run.up(1);
    run.frames(2);

    // The second (650, 450) is the frame in which finger 0 rested while finger 1 landed. Finger 1
    // adds nothing at that moment: its marker and first point appear only after finger 0 has
    // lifted, so the points of the two fingers never mix within a stroke.
    std::vector<Vec2> expected { { 0, 0 }, { 600, 400 }, { 650, 450 }, { 650, 450 }, { 0, 0 }, { 900, 500 },
        { 950, 550 } };
    EXPECT_EQ(run.test().valores, expected);
    ASSERT_EQ(run.strokes(), 2);
    EXPECT_EQ(run.test().grafoDiscontinuo, 2.f);
    auto const& ink = run.object("Main Camera").children();
    EXPECT_EQ(ink[0]->get<Polyline>()->pointCount(), 3);
    EXPECT_EQ(ink[1]->get<Polyline>()->pointCount(), 2);
}

TEST(Grafomotricidad, ACaptureThatCannotBeWrittenKeepsTheValuesWithAnEmptyPath)
{
    GrafoRun run;
    run.pastLoading();
    run.stroke(besideTheBar);
    // The data folder has gone, as a removed card would leave it.
    std::filesystem::remove_all(run.dir.path());
    // Log capture has to start before the tap, which is what sets off the write and its failure.
    Log::beginCapture();
    run.tap(run.centreOf("siguiente"));
    EXPECT_TRUE(Log::contains("the drawing of figure 0 could not be saved"));
    EXPECT_TRUE(run.shown("avisoCaptura"));
    EXPECT_EQ(
        run.text("avisoCaptura"), "The picture of this drawing could not be saved. Its values are kept.");
    auto& datos = run.datos();
    // An empty path tells later readers that there is no picture, while the deviation and the
    // repetition stay as measured.
    EXPECT_EQ(datos.pathGrafo[0], "");
    EXPECT_EQ(datos.errorGrafo[0], DatosQueGuardar::Truncate1(32.147f));
    EXPECT_EQ(datos.repetitions[0], 1);
    run.runUntil(run.engine().timeSinceSceneLoad() + 2.05);
    EXPECT_EQ(run.engine().sceneName(), "GrafoTest") << "the session goes on";
}

TEST(Grafomotricidad, SkippingFromThePauseLeavesWithoutSavingOrChangingTheFigure)
{
    GrafoRun run(1);
    run.pastLoading();
    run.stroke(besideTheBar);
    run.pause();
    // The stroke above gives the figure something to lose, so the empty values below show that
    // skipping does not judge it.
    run.tap(run.centreOf(Grafomotricidad::skipRegion));
    EXPECT_TRUE(run.test().boolLoading);
    EXPECT_TRUE(run.shown("loading"));
    run.frames(30);
    // On to the next exercise of the session, the coordination test.
    EXPECT_EQ(run.engine().sceneName(), "S4inicio_5");
    // The figure index stays at 1, unlike after Finish, which moves it on.
    EXPECT_EQ(EstadoJuego::estadoJuego->escena, 1);
    EXPECT_EQ(run.datos().repetitions[1], 0);
    EXPECT_EQ(run.datos().pathGrafo[1], "");
    EXPECT_EQ(run.storedRows(), 0u);
}

TEST(Grafomotricidad, RetryingFromThePauseStartsTheSameFigureAgainWithOneClick)
{
    GrafoRun run(2);
    run.pastLoading();
    run.stroke(besideTheBar);
    run.pause();
    auto* clicks = run.engine().findComponent<ClickSound>("Music");
    int before = clicks->plays();
    // The finger stays on the option for a while.
    run.down(0, run.centreOf(Grafomotricidad::retryRegion));
    run.frames(12);
    EXPECT_EQ(clicks->plays(), before + 1);
    run.up(0);
    run.frames(12);
    EXPECT_EQ(run.engine().sceneName(), "GrafoTest");
    EXPECT_EQ(EstadoJuego::estadoJuego->escena, 2);
    // The component is looked up again after the reload; the stroke from before the retry is gone
    // with the old scene.
    EXPECT_TRUE(run.test().valores.empty());
    EXPECT_TRUE(run.test().boolLoading) << "a new load starts from loading";
    EXPECT_EQ(run.datos().repetitions[2], 0);
}

TEST(Grafomotricidad, WithoutAStoredDensityTheNoticeShowsAndNothingIsMeasured)
{
    // A density of 0 stands for no stored value. Centimetres are pixels / density x 2.54, so
    // without it no deviation can be given.
    GrafoRun run(0, 0);
    run.pastLoading();
    EXPECT_TRUE(run.shown("avisoDensidad"));
    EXPECT_FALSE(run.shown("siguiente"));
    run.stroke(besideTheBar);
    // Pressed by its region, since the control itself is hidden; the place must not react either.
    run.tap(run.centreOf(Grafomotricidad::finishRegion));
    EXPECT_TRUE(run.test().valores.empty());
    EXPECT_FALSE(run.shown("PanelResultados"));
    EXPECT_EQ(run.datos().repetitions[0], 0);
    EXPECT_EQ(run.datos().pathGrafo[0], "");
}

TEST(Grafomotricidad, AMalformedFieldIsNamedInTheLogAndTheFigureIsNotMeasured)
{
    Testing::TempDir dir;
    // Well formed but only 2 x 2. The notice is the same in all four cases, so it is the log text
    // that tells which fault was found.
    auto good = writeField(dir, "good.txt", "0,0\n0,0\n");
    struct Case {
        std::string x, y;
        char const* log;
    };
    std::vector<Case> const cases {
        { writeField(dir, "short.txt", "1,2,3\n4,5\n"), good, "line 2 has 2 values where the first has 3" },
        { good, writeField(dir, "nan.txt", "1,2\n3,abc\n"), "(\"abc\") is not a number" },
        { good, writeField(dir, "big.txt", "1,2,3\n4,5,6\n"),
            "the two components of the field differ in size" },
        { dir.file("missing.txt"), good, "cannot read" },
    };
    for (auto const& c : cases) {
        // Starts before the run is built, because the field is read and its fault logged during
        // construction.
        Log::beginCapture();
        GrafoRun run(0, 160, { c.x, c.y, c.x, c.y, c.x, c.y, c.x, c.y });
        EXPECT_TRUE(Log::contains(c.log)) << c.log;
        EXPECT_TRUE(Log::contains("the figure is not measured")) << c.log;
        run.pastLoading();
        EXPECT_TRUE(run.shown("avisoCampo")) << c.log;
        EXPECT_FALSE(run.shown("siguiente"));
        EXPECT_FALSE(run.shown("indicacion"));
        run.stroke(besideTheBar);
        EXPECT_TRUE(run.test().valores.empty());
        EXPECT_EQ(run.strokes(), 0);
    }
}

TEST(Grafomotricidad, TheGridWritesTheDeviationOfEveryTenthCellAtItsPlace)
{
    {
        GrafoRun run;
        run.frames(2);
        EXPECT_EQ(run.engine().find("textGrid_10_10"), nullptr) << "off unless the setting asks for it";
    }
    GrafoRun run;
    // The first load in the constructor ran without the setting, so the scene is loaded once more
    // to pick it up.
    run.app.services().settings().setFloat("grafoGrid", 1);
    run.engine().loadSceneNow("GrafoTest");
    run.frames(2);
    auto& label = run.object("textGrid_10_10");
    Vec2 at = run.engine().canvasToScreen(label.box().center());
    // Cell (10, 10) lies at 10 x 10.125 = 101.25 and 10 x 9 = 90 pixels.
    EXPECT_NEAR(at.x, 101.25f, 1e-3);
    EXPECT_NEAR(at.y, 90.f, 1e-3);
    auto& test = run.test();
    // The components are in cells, and cells are wider than high, so each is turned into pixels
    // before the length is taken.
    float dx = 10.125f * test.matrizX.at(10, 10), dy = 9.f * test.matrizY.at(10, 10);
    EXPECT_EQ(run.text("textGrid_10_10"), Numbers::formatFixed(std::sqrt(dx * dx + dy * dy), 2));
    // With a step of ten the last label is at column 150 and row 110; column 160 would be outside
    // the grid, whose columns end at 159.
    EXPECT_NE(run.engine().find("textGrid_150_110"), nullptr);
    EXPECT_EQ(run.engine().find("textGrid_160_0"), nullptr);
    EXPECT_FALSE(run.shown("avisoGrid")) << "a field of the overlay's size needs no notice";
    // The overlay is a developer's, under the clinicians' smallest size and over the
    // instruction; it is still never cut, and the test's own texts stay checked.
    auto audit = run.engine().auditText();
    auto small = audit.textsSmallerThan(Theme::textMinimum);
    EXPECT_TRUE(small.empty()) << small.front();
    auto overlaps = audit.overlappingTexts();
    EXPECT_TRUE(overlaps.empty()) << overlaps.front();
    auto cut = audit.cutTexts();
    EXPECT_TRUE(cut.empty()) << cut.front();
    // Up to 16 x 12 = 192 labels fit the grid. The count guards the checks above, which would also
    // pass if no label had been drawn at all.
    int grid = 0;
    for (auto const& t : audit.texts())
        grid += t.owner.starts_with("textGrid_") && t.size < Theme::textMinimum;
    EXPECT_GT(grid, 100) << "the overlay's labels are drawn and noted, at their own size";
}

TEST(Grafomotricidad, ADamagedFieldGetsTheNoticeAndNothingIsMeasured)
{
    // Cut, wrongly shaped, a single value, or a value leading off the grid: each read
    // well as text, each would have scored a trace against the wrong cells.
    auto const whole = Testing::readFile(std::string(MAREVO_ASSETS_DIR) + "/grafo/M_X.txt");
    auto columns = Text::split(whole, '\n');
    std::string cut, narrow, farOff = whole;
    // Keeps the first 80 of the 160 columns; every line that is left is complete.
    for (int i = 0; i < 80; ++i)
        cut += columns[i] + "\n";
    for (int i = 0; i < 160; ++i) {
        auto values = Text::split(columns[i], ',');
        // Keeps all columns but only 60 of the 120 values in each, so the lines still agree in
        // length.
        values.resize(60);
        for (int j = 0; j < 60; ++j)
            narrow += values[j] + (j + 1 < 60 ? "," : "\n");
    }
    // Replaces the first number of the file, that of cell (0, 0). The size stays right and 1e30 is
    // a valid number, so only a check of where the value leads can find it.
    farOff.replace(0, columns[0].find(','), "1e30");
    Testing::TempDir dir;
    struct Case {
        std::string field;
        char const* log;
    };
    std::vector<Case> const cases {
        { writeField(dir, "cut.txt", cut), "it has 80 x 120 cells where 160 x 120 are needed" },
        { writeField(dir, "narrow.txt", narrow), "it has 160 x 60 cells where 160 x 120 are needed" },
        { writeField(dir, "zero.txt", "0"), "it has 1 x 1 cells" },
        { writeField(dir, "huge.txt", "1e30"), "it has 1 x 1 cells" },
        { writeField(dir, "far.txt", farOff), "of cell (0, 0) reaches past the 159 cells of the grid" },
    };
    for (auto const& c : cases) {
        Log::beginCapture();
        // One file serves as both components, so they always agree in size and the fault has to be
        // found by the other checks.
        GrafoRun run(0, 160, { c.field, c.field, c.field, c.field, c.field, c.field, c.field, c.field });
        EXPECT_TRUE(Log::contains("cannot be used")) << c.log;
        EXPECT_TRUE(Log::contains(c.log)) << c.log;
        EXPECT_FALSE(run.test().campoCargado()) << c.log;
        run.pastLoading();
        EXPECT_TRUE(run.shown("avisoCampo")) << c.log;
        run.stroke(besideTheBar);
        run.tap(run.centreOf(Grafomotricidad::finishRegion));
        EXPECT_TRUE(run.test().valores.empty()) << c.log;
        EXPECT_EQ(run.datos().repetitions[0], 0) << c.log;
    }
}

TEST(Grafomotricidad, TheSceneOfTheThreeStartsTheTestAtTheThree)
{
    GrafoRun run;
    // One run serves all three scenes, so each load must replace the figure the one before left in
    // escena. The shown number is one higher than the index.
    for (auto [scene, figura] :
        { std::pair { "DibujarTres", 1 }, { "DibujarS", 2 }, { "DibujarEspira", 3 } }) {
        run.engine().loadSceneNow(scene);
        run.frames(2);
        EXPECT_EQ(run.engine().sceneName(), "GrafoTest") << scene;
        EXPECT_EQ(EstadoJuego::estadoJuego->escena, figura) << scene;
        EXPECT_EQ(run.text("figuraNumero"), std::to_string(figura + 1) + " / 4");
    }
}

TEST(Grafomotricidad, TheResultsOptionOfThePauseEndsTheSessionOnce)
{
    GrafoRun run;
    run.pastLoading();
    run.stroke(besideTheBar);
    run.pause();
    auto* clicks = run.engine().findComponent<ClickSound>("Music");
    int before = clicks->plays();
    // Held for ten frames: a session ended once gives one click, however long the finger stays.
    run.down(0, run.centreOf(Grafomotricidad::resultsRegion));
    run.frames(10);
    EXPECT_EQ(clicks->plays(), before + 1);
    run.up(0);
    run.frames(20);
    EXPECT_EQ(run.engine().sceneName(), "S9resultados");
    EXPECT_EQ(run.storedRows(), 0u);
}

// The worker may still be writing the figure's picture when its two seconds are up: the
// scene keeps its loading sign until the file is there, then moves on. A write that fails
// after that wait still shows its notice for two seconds.
TEST(Grafomotricidad, TheNextFigureWaitsUntilTheCaptureIsWritten)
{
    for (bool fails : { false, true }) {
        SCOPED_TRACE(fails ? "a write that fails" : "a slow write");
        GrafoRun run;
        run.pastLoading();
        run.stroke(besideTheBar);
        // The job below is held until this same thread releases it, so frames that waited for
        // background work would never return.
        run.engine().setWaitForBackgroundWork(false);
        std::promise<void> release;
        // The shared future can be copied into the job, which a plain future, being movable only,
        // could not.
        auto held = release.get_future().share();
        // Jobs run in the order posted, so the capture waits behind this one.
        run.engine().runInBackground(run.test().weak(),
            [held] {
                held.wait();
                return true;
            },
            {});
        run.tap(run.centreOf("siguiente"));
        // Read while the write is still pending, because a failure empties the stored path
        // afterwards.
        std::string path = run.datos().pathGrafo[0];
        if (fails)
            std::filesystem::remove_all(run.dir.path());
        // Half a second beyond the usual two, yet the figure stays at 0 because the picture has
        // not been written.
        run.runUntil(run.engine().timeSinceSceneLoad() + 2.5);
        EXPECT_EQ(EstadoJuego::estadoJuego->escena, 0);
        EXPECT_TRUE(run.shown("loading"));
        EXPECT_FALSE(std::filesystem::exists(path));

        // Lets the held job end, so the capture behind it gets its turn; settling then waits for
        // both before the next frame looks at the outcome.
        release.set_value();
        run.engine().settleBackgroundWork();
        run.frames(1);
        if (fails) {
            EXPECT_TRUE(run.shown("avisoCaptura"));
            EXPECT_EQ(run.datos().pathGrafo[0], "");
            EXPECT_EQ(EstadoJuego::estadoJuego->escena, 0);
            // After a failure the two seconds start again from here, so that the notice can be
            // read. After a success the single frame above is enough to move on.
            run.runUntil(run.engine().timeSinceSceneLoad() + 2.05);
        } else {
            EXPECT_TRUE(std::filesystem::exists(path));
        }
        EXPECT_EQ(EstadoJuego::estadoJuego->escena, 1);
        run.frames(1);
        EXPECT_EQ(run.text("figuraNumero"), "2 / 4");
    }
}

// The patient's finger rests on the page after a stroke; 0.15 s after it landed the
// clinician presses Finish beside it, and the figure is finished with that stroke.
TEST(Grafomotricidad, TheClinicianFinishesBesideARestingFinger)
{
    GrafoRun run;
    run.pastLoading();
    run.down(0, besideTheBar[0]);
    run.frames(1);
    run.move(besideTheBar[1]);
    // With the frame after the landing this makes nine frames, the 0.15 s at 60 frames a second.
    run.frames(8);
    run.down(9, run.centreOf("siguiente"));
    run.frames(1);
    // Finger 0 is still down here, so Finish must not wait for the page to be free of touches.
    EXPECT_TRUE(run.shown("PanelResultados"));
    EXPECT_EQ(run.strokes(), 1);
    EXPECT_EQ(run.datos().repetitions[0], 1);
    run.up(9);
    run.up(0);
    run.frames(2);
}
