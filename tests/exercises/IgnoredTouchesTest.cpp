#include "exercises/ExerciseRun.h"
#include "exercises/tapping/Toques.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;
using Testing::ExerciseRun;

// A touch that the run left out is counted with the run's quality: an eleventh finger,
// and a press of the clinician's on a control while the patient alone was to touch.

namespace {

int ignoredTouches(ExerciseRun& run)
{
    return run.datos().touchRecorder().log().quality.ignoredTouches;
}

} // namespace

TEST(IgnoredTouches, TappingCountsThePausePressesAndTheEleventhFingerButNoTapOrTheNextPress)
{
    ExerciseRun run("Test_Tapping");
    // The ten seconds run from 3.49 s to 13.49 s after the load.
    run.runUntil(4);
    run.tap({ 810, 540 });
    // The clinician pauses and continues: two presses on controls, no taps (1 and 2).
    run.press("bPause");
    ASSERT_TRUE(run.shown("VentanaPAusa"));
    run.press("CerrarPausa");
    ASSERT_FALSE(run.shown("VentanaPAusa"));
    // A whole hand of eleven fingers lands at once: no tap, and the eleventh is left
    // out (3).
    run.frames(7);
    for (int finger = 0; finger < 11; ++finger)
        run.down(finger, { 200.f + 100 * finger, 400 });
    run.frames(1);
    for (int finger = 0; finger < 11; ++finger)
        run.up(finger);
    run.frames(1);
    // Two fingers together, one of them on the pause control: the patient's hand, which
    // presses nothing and is measured (as no tap, being two).
    run.frames(7);
    run.down(0, { 600, 500 });
    run.down(1, run.centreOf("bPause"));
    run.frames(1);
    run.up(0);
    run.up(1);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa"));
    run.frames(7);
    run.tap({ 900, 600 });
    run.runUntil(14);
    ASSERT_TRUE(run.component<Toques>("Toques").fin);
    EXPECT_EQ(run.datos().numToques, 2);
    // Moving on comes after the ten seconds, when nothing is measured.
    run.press("botonSiguiente");
    EXPECT_EQ(ignoredTouches(run), 3);
}

TEST(IgnoredTouches, APinchCountsOnlyThePausePressesAmongTheClinicians)
{
    ExerciseRun run("Pinza");
    run.app.services().settings().setFloat("dpi", 160);
    run.frames(1);
    // Choosing fingers is the clinician's part of the test; pausing and continuing is
    // not (1 and 2); Next decides the run and is no touch left out.
    run.press("botonesDedos[0]");
    run.down(0, { 600, 300 });
    run.down(1, { 900, 300 });
    run.frames(1);
    run.up(0);
    run.up(1);
    run.frames(1);
    run.press("botonesDedos[1]");
    run.press("bPause");
    run.press("CerrarPausa");
    run.press("botonSiguiente");
    run.frames(30);
    EXPECT_EQ(ignoredTouches(run), 2);
}

TEST(IgnoredTouches, FingerMovementsCountAPauseInsideAWindowButNotChoosingTheFingers)
{
    ExerciseRun run("MovAnaliticos");
    run.frames(1);
    // The hand rests through the placing countdown; the thumb is bound to touch button
    // 0 by three taps, and the test begins.
    std::vector<Vec2> const hand { { 500, 400 }, { 650, 560 }, { 800, 600 }, { 950, 560 }, { 1080, 380 } };
    for (size_t i = 0; i < hand.size(); ++i)
        run.down(static_cast<int>(i), hand[i]);
    run.frames(211);
    for (size_t i = 0; i < hand.size(); ++i)
        run.up(static_cast<int>(i));
    run.frames(2);
    run.press("botonesDedos[0]", 8);
    for (int i = 0; i < 3; ++i)
        run.tap(run.centreOf("botonesToques[0]"), 7);
    run.press("botonSiguiente", 8);
    run.press("botonesDedos[0]", 8);
    // The thumb's ten seconds open 3.49 s later; inside them the clinician pauses and
    // continues (1 and 2).
    run.frames(240);
    run.press("bPause");
    run.press("CerrarPausa");
    run.frames(700);
    // Choosing the next finger, after the ten seconds, is the clinician's turn.
    run.press("botonesDedos[0]", 8);
    run.frames(30);
    EXPECT_EQ(ignoredTouches(run), 2);
}
