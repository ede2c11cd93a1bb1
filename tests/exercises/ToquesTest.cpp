#include "exercises/tapping/Toques.h"

#include "exercises/ExerciseRun.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// The countdown of 3.49 s ends in the 210th frame at 60 Hz (210 × 1/60 = 3.5 s); its
// zero lies at 3.49 s, 10 ms before that frame's tick. A tap delivered in frame k without
// an offset of its own happened at k / 60 s.
constexpr int countdownEndFrame = 210;
constexpr double zeroTime = 3.49;
constexpr float frame60 = 1.0f / 60;
Vec2 const middle { 810, 540 };

struct TappingRun : ExerciseRun {
    explicit TappingRun(double frameTime = 1.0 / 60.0)
        : ExerciseRun("Test_Tapping", frameTime)
    {
    }
    Toques& toques() { return component<Toques>("Toques"); }
    // A finger lands in that frame and lifts in the next.
    void tapAt(int frame, Vec2 at = middle, int finger = 0)
    {
        runTo(frame);
        tap(at, finger);
    }
    // A finger lands at that time of the real clock: in the first frame that ends at or after it.
    void tapAtTime(double seconds)
    {
        while (engine().timeSinceSceneLoad() + dt < seconds - 1e-9)
            engine().frame(dt);
        tap(middle);
    }
    void runToEnd() { runTo(countdownEndFrame + 700); }
};

} // namespace

TEST(Toques, NoTapInTenSecondsEndsWithZeroAndNothingMeasured)
{
    TappingRun run;
    run.runToEnd();
    auto& datos = run.datos();
    EXPECT_TRUE(run.toques().fin);
    EXPECT_EQ(run.text("puntuacion"), "Taps in 10 seconds\n0");
    EXPECT_EQ(run.text("primerToque"), "Reaction time (s)\n-");
    EXPECT_EQ(datos.numToques, 0);
    EXPECT_TRUE(datos.tiempoToques.empty());
    EXPECT_EQ(datos.tiempoReaccion, 0);
    for (auto* name : { "panelResultados", "botonSiguiente", "botonRepetir", "botonHome" })
        EXPECT_TRUE(run.shown(name)) << name;
    EXPECT_FALSE(run.shown("instruccionesIniciales"));
    EXPECT_FALSE(run.shown("cuentaAtras"));
}

TEST(Toques, RecordsReactionAndIntervalsFromTheEndOfTheCountdownOnly)
{
    TappingRun run;
    run.tapAt(100); // during the countdown: ignored
    run.tapAt(countdownEndFrame + 30);
    // Landed at 240 / 60 = 4.0 s: 4.0 - 3.49 = 0.51 s.
    EXPECT_NEAR(run.datos().tiempoReaccion, 0.51, 1e-6) << "written at once, at the first tap";
    EXPECT_EQ(run.text("primerToque"), "Reaction time (s)\n0.51");

    // Two fingers that land together are no tap; the next single tap's interval runs
    // from the last recorded one.
    run.runTo(countdownEndFrame + 60);
    run.down(0, { 300, 300 });
    run.down(1, { 900, 700 });
    run.frames(1);
    run.up(0);
    run.up(1);
    run.frames(1);
    run.tapAt(countdownEndFrame + 90);
    // A finger that stays down taps once, however long it rests.
    run.runTo(countdownEndFrame + 120);
    run.down(0, middle);
    run.frames(40);
    run.up(0);
    run.frames(1);
    // A finger that lands and lifts between two frames still taps.
    run.runTo(countdownEndFrame + 200);
    run.down(0, middle);
    run.up(0);
    run.frames(1);

    auto& taps = run.toques().taps;
    ASSERT_EQ(taps.size(), 4u);
    EXPECT_NEAR(taps[0], 0.51, 1e-6);
    EXPECT_NEAR(taps[1], 60 * frame60, 1e-4);
    EXPECT_NEAR(taps[2], 30 * frame60, 1e-4);
    EXPECT_NEAR(taps[3], 80 * frame60, 1e-4);
    EXPECT_TRUE(run.datos().tiempoToques.empty()) << "the taps go to the collector at the end";

    run.runToEnd();
    auto& datos = run.datos();
    EXPECT_EQ(datos.numToques, 4);
    EXPECT_EQ(datos.tiempoToques, taps);
    EXPECT_EQ(run.text("puntuacion"), "Taps in 10 seconds\n4");

    // The ended state lasts, but the end step wrote the collector once.
    run.frames(300);
    EXPECT_EQ(datos.tiempoToques.size(), 4u);
    EXPECT_EQ(datos.numToques, 4);
    EXPECT_EQ(run.text("puntuacion"), "Taps in 10 seconds\n4");
}

TEST(Toques, ElevenFingersAtOnceAreNoTapAndDoNotDisturbTheTest)
{
    TappingRun run;
    run.runTo(countdownEndFrame + 10);
    for (int finger = 0; finger < 11; ++finger)
        run.down(finger, { 100.f + 120 * finger, 500 });
    run.frames(5);
    for (int finger = 0; finger < 11; ++finger)
        run.up(finger);
    run.frames(1);
    EXPECT_TRUE(run.toques().taps.empty());
    run.tapAt(countdownEndFrame + 40);
    ASSERT_EQ(run.toques().taps.size(), 1u);
    // Landed at 250 / 60 s: 4.1667 - 3.49 = 0.6767 s.
    EXPECT_NEAR(run.toques().taps[0], 250.0 / 60 - zeroTime, 1e-6);
}

TEST(Toques, TheMarkerShowsForATenthOfASecondAfterEachTap)
{
    TappingRun run;
    run.runTo(countdownEndFrame + 5);
    run.down(0, { 1200, 300 });
    run.frames(1);
    EXPECT_TRUE(run.shown("botonesToques"));
    run.up(0);
    run.frames(4);
    EXPECT_TRUE(run.shown("botonesToques"));
    run.frames(2);
    EXPECT_FALSE(run.shown("botonesToques")) << "hidden by the tap's own call 0.1 s later";
}

TEST(Toques, EscapeOpensThePauseWindowOnlyOnceTheTestHasEnded)
{
    TappingRun run;
    run.runTo(50);
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa")) << "not during the countdown";
    run.runTo(countdownEndFrame + 50);
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa")) << "not while the test runs";
    run.runToEnd();
    run.key(Key::Backspace);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa")) << "Backspace is not the pause key here";
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_TRUE(run.shown("VentanaPAusa"));
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa"));
}

TEST(Toques, TheNextButtonCountsTheRepetitionOnce)
{
    TappingRun run;
    run.tapAt(countdownEndFrame + 20);
    run.runToEnd();
    EXPECT_EQ(run.datos().repetitions[0], 0);
    run.tap(run.centreOf("botonSiguiente"));
    EXPECT_EQ(run.datos().repetitions[0], 1);
    EXPECT_EQ(run.datos().tiempoToques.size(), 1u) << "pressing a button after the end is no tap";
    // A second press while the navigation delay runs is the same run, not another one.
    run.tap(run.centreOf("botonSiguiente"));
    EXPECT_EQ(run.datos().repetitions[0], 1);
}

// Without stamps of their own the taps fall on the ticks that deliver them, so the frame
// rate bounds the precision: the same taps at 60 Hz and at 120 Hz give reaction times
// within one 60 Hz frame of each other.
TEST(Toques, ReactionTimesAt60And120HzDifferByNoMoreThanOneFrame)
{
    for (double tapTime : { 3.52, 3.6, 4.01, 4.5, 5.333, 7.9, 13.2 }) {
        float reaction[2];
        int i = 0;
        for (double frameTime : { 1.0 / 60, 1.0 / 120 }) {
            TappingRun run(frameTime);
            run.tapAtTime(tapTime);
            ASSERT_EQ(run.toques().taps.size(), 1u) << tapTime;
            reaction[i++] = run.datos().tiempoReaccion;
        }
        EXPECT_LE(std::abs(reaction[0] - reaction[1]), frame60 + 1e-5) << "tap at " << tapTime << " s";
        EXPECT_NEAR(reaction[0], tapTime - Toques::countdownSeconds, 2 * frame60)
            << "tap at " << tapTime << " s";
    }
}
