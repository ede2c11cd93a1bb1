/*
 * Drives the tapping and pegboard scenes inside a whole application, frame by frame, and checks
 * their countdown, stored screen density, touch mapping, dictionary labels and the reset of
 * results. Each test builds its own ExerciseRun, changes settings or texts through the
 * application's objects, runs frames and reads back labels, visibility or collected results.
 * Dictionary text and language are set before the first frame, because the scene fills its labels
 * there. Tests that touch the glass first run past the countdown's 210 frames.
 */
#include "exercises/ExerciseScene.h"

#include "core/EstadoJuego.h"
#include "exercises/ExerciseRun.h"
#include "exercises/purdue/TestPurdue.h"
#include "exercises/tapping/Toques.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Platform;
using Testing::ExerciseRun;

TEST(ExerciseScene, TheCountdownShowsEachSecondForAboutASecondAndGoForTheLastHalf)
{
    for (auto const* scene : { "Test_Tapping", "PurduePegboardTest" }) {
        ExerciseRun run(scene);
        EXPECT_EQ(run.text("contadorText"), "3") << scene;
        std::vector<std::pair<std::string, int>> shown;
        // The 4 s limit ends the loop even if the countdown never disappears. Normally the break
        // does, in the frame that hides it, so that frame is not counted.
        while (run.engine().timeSinceSceneLoad() < 4) {
            run.frames(1);
            if (!run.shown("cuentaAtras"))
                break;
            auto text = run.text("contadorText");
            // Equal texts in a row collapse into one entry with its frame count, so the comparison
            // covers order as well as duration.
            if (shown.empty() || shown.back().first != text)
                shown.emplace_back(text, 0);
            ++shown.back().second;
        }
        // In frames of 1/60 s, from 3.49 s down.
        std::vector<std::pair<std::string, int>> expected { { "3", 59 }, { "2", 60 }, { "1", 60 },
            { "Go", 30 } };
        // 59 + 60 + 60 + 30 = 209 visible frames; the 210th hides the countdown, and 210 / 60 is
        // the 3.5 s checked next.
        EXPECT_EQ(shown, expected) << scene;
        EXPECT_NEAR(run.engine().timeSinceSceneLoad(), 3.5, 1e-9)
            << scene << ": the measurement starts at once";
    }
}

TEST(ExerciseScene, TheDensityIsReadAfreshAndWithoutOneNothingIsMeasured)
{
    ExerciseRun run("Test_Tapping");
    run.frames(1);
    auto& scene = run.component<Toques>("Toques");
    auto& settings = run.app.services().settings();

    settings.setFloat("dpi", 200);
    EXPECT_TRUE(scene.requireDensity());
    // At 200 dots per inch a centimetre is 200 * 0.3937 = 78.74 pixels; at 100 the same stretch is
    // two centimetres.
    EXPECT_NEAR(scene.pixelsToCentimetres(200 * 0.3937f), 1.0f, 1e-6);
    settings.setFloat("dpi", 100);
    EXPECT_NEAR(scene.pixelsToCentimetres(200 * 0.3937f), 2.0f, 1e-6) << "a new density counts at once";
    // The explicit factor matters at this tolerance: with 0.3937 the result would be about
    // 2.000005.
    EXPECT_NEAR(
        scene.pixelsToCentimetres(200 * 0.393701f, ExerciseScene::inchesPerCentimetreArea), 2.0f, 1e-6);
    EXPECT_FALSE(run.shown("avisoDensidad"));

    Log::beginCapture();
    // A screen that reports its density does not stand in for a stored one: the glass
    // may be shown scaled, and only the stored figure is what the clinician checked.
    run.app.services().display().setDensity(Display::Density { 150, 160 });
    for (float stored : { 0.f, -5.f, std::numeric_limits<float>::infinity() }) {
        settings.setFloat("dpi", stored);
        EXPECT_EQ(scene.GetDPI(), 0) << stored;
        EXPECT_FALSE(scene.requireDensity()) << stored;
    }
    EXPECT_TRUE(run.shown("avisoDensidad"));
    EXPECT_EQ(run.text("avisoDensidadTexto"),
        "The screen size has not been chosen, so no distance can be measured. Choose this screen's diagonal "
        "on the start screen first.");
    auto lines = std::count_if(Log::captured().begin(), Log::captured().end(), [](std::string const& l) {
        return l.find("no usable screen density is stored") != std::string::npos;
    });
    EXPECT_EQ(lines, 1) << "one line per scene, not one per frame";
}

TEST(ExerciseScene, TouchesLandOnTheCanvasAtAnyResolution)
{
    ExerciseRun run("Test_Tapping");
    run.engine().setResolution(1920, 1200);
    run.frames(215);
    Vec2 at { 1800, 100 };
    run.down(0, at);
    run.frames(1);
    ASSERT_TRUE(run.shown("botonesToques"));
    Vec2 centre = run.object("botonesToques").box().center();
    // The touch was given in screen pixels but the marker's box is in canvas units, so the two are
    // compared only after conversion.
    Vec2 expected = run.engine().screenToCanvas(at);
    EXPECT_NEAR(centre.x, expected.x, 0.01);
    EXPECT_NEAR(centre.y, expected.y, 0.01);
}

TEST(ExerciseScene, AnEntryWithTooFewPartsLeavesTheRestEmptyAndSaysSo)
{
    ExerciseRun run("Test_Tapping");
    EstadoJuego::estadoJuego->sTapping = "Title;Header;Instructions";
    Log::beginCapture();
    run.frames(1);
    // The title is not part of tTextos: its labels start with the entry's second part, and those
    // with no part left are blank.
    EXPECT_EQ(run.text("tTextos[0]"), "Header");
    EXPECT_EQ(run.text("tTextos[1]"), "Instructions");
    EXPECT_EQ(run.text("tTextos[2]"), "");
    EXPECT_TRUE(Log::contains("Toques: the dictionary entry has 3 parts for 12 labels"));
}

TEST(ExerciseScene, EveryLoadStartsWithAnEmptyCollector)
{
    ExerciseRun run("Test_Tapping");
    run.frames(230);
    run.tap({ 500, 500 });
    run.frames(700);
    // Without a recorded tap, the zeros after the reload would prove nothing.
    ASSERT_EQ(run.datos().numToques, 1);
    run.engine().loadSceneNow("Test_Tapping");
    EXPECT_EQ(run.datos().numToques, 0);
    EXPECT_TRUE(run.datos().tiempoToques.empty());
    EXPECT_EQ(run.datos().tiempoReaccion, 0);
}

// A part missing in one language would shift every later label of that language.
TEST(ExerciseScene, BothLanguagesFillEveryLabelOfBothScenes)
{
    struct Scene {
        char const* name;
        char const* holder;
        size_t parts;
    };
    for (int language : { 0, 1 }) {
        for (auto const& scene :
            { Scene { "Test_Tapping", "Toques", 15 }, Scene { "PurduePegboardTest", "TestPurdue", 17 } }) {
            ExerciseRun run(scene.name);
            auto* estado = EstadoJuego::estadoJuego;
            estado->setLenguage(language);
            run.frames(1);
            auto const& parts = Text::split(
                scene.holder == std::string("Toques") ? estado->sTapping : estado->sPurdue, ';');
            EXPECT_EQ(parts.size(), scene.parts) << scene.name << " language " << language;
            auto& exercise = *run.object(scene.holder).get<ExerciseScene>();
            // The loop below would pass without checking anything if tTextos were empty.
            ASSERT_GE(exercise.tTextos.size(), 12u);
            for (size_t i = 0; i < exercise.tTextos.size(); ++i)
                EXPECT_FALSE(exercise.tTextos[i]->text().empty())
                    << scene.name << " language " << language << " label " << i;
        }
    }
}
