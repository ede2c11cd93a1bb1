#include "app/ScenarioRunner.h"
#include "exercises/ExerciseRun.h"
#include "exercises/fingers/BotonesEnLosDedos.h"
#include "exercises/purdue/TestPurdue.h"
#include "exercises/tapping/Toques.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Numbers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Platform;
using Testing::ExerciseRun;

// Runs of the measuring scenes whose touches carry times of their own inside the frames,
// as a window delivers them. At 60 Hz frame k after the load ticks at k / 60 s; the
// countdown of 3.49 s reaches zero at 3.49 s, between the ticks of frames 209 (3.4833 s)
// and 210 (3.5 s). A step "+MS" places its event MS ms after the last tick.

namespace {

void play(ExerciseRun& run, std::string const& script)
{
    ScenarioRunner runner(run.engine());
    auto result = runner.runText(script, "offsets");
    ASSERT_TRUE(result.ok) << result.message;
}

} // namespace

TEST(EventTimes, TappingStoresReactionAndIntervalsFromTheTapsOwnTimes)
{
    struct Case {
        char const* what;
        std::string script;
        std::vector<double> taps; // reaction first, then each interval
    };
    Case const cases[] = {
        // Landed 7 ms after the tick of frame 239: 239 / 60 + 0.007 - 3.49 = 0.500333 s.
        // The next lands 12.5 ms after the tick of frame 269: 30 / 60 + 0.0055 = 0.5055 s.
        { "two taps inside frames", "frames 239\ntap 810 540 +7\nframes 28\ntap 810 540 +12.5\n",
            { 239 / 60.0 + 0.007 - 3.49, 0.5055 } },
        // Delivered with the frame that ends the countdown, but 1.67 ms before its zero
        // (209 / 60 + 0.005 = 3.48833 s): no reaction. The next one 10 ms after the tick
        // of frame 211 is the first: 211 / 60 + 0.010 - 3.49 = 0.036667 s.
        { "a tap just before the zero", "frames 209\ntap 810 540 +5\ntap 810 540 +10\n",
            { 211 / 60.0 + 0.010 - 3.49 } },
        // 10 ms after the tick of frame 209, in the same frame that ends the countdown:
        // 209 / 60 + 0.010 - 3.49 = 0.003333 s.
        { "a tap just after the zero", "frames 209\ntap 810 540 +10\n", { 209 / 60.0 + 0.010 - 3.49 } },
        // The ten seconds end at 13.49 s, between the ticks of frames 809 and 810. A tap
        // 6 ms after the tick of frame 809 (13.48933 s) counts, 13.48933 - 3.49 = 9.999333;
        // one 7 ms after it (13.49033 s) does not.
        { "the last moment of the ten seconds", "frames 809\ntap 810 540 +6\n",
            { 809 / 60.0 + 0.006 - 3.49 } },
        { "just after the ten seconds", "frames 809\ntap 810 540 +7\n", {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ExerciseRun run("Test_Tapping");
        play(run, c.script + "frames 700\n");
        auto& datos = run.datos();
        ASSERT_TRUE(run.engine().find("Toques")->get<Toques>()->fin);
        EXPECT_EQ(datos.numToques, static_cast<int>(c.taps.size()));
        ASSERT_EQ(datos.tiempoToques.size(), c.taps.size());
        for (size_t i = 0; i < c.taps.size(); ++i)
            EXPECT_NEAR(datos.tiempoToques[i], c.taps[i], 1e-6) << "tap " << i;
        EXPECT_NEAR(datos.tiempoReaccion, c.taps.empty() ? 0 : c.taps[0], 1e-6);
    }
}

TEST(EventTimes, CoordinationRunsFromTheFirstPressToTheEventThatCompletesTheLastPoint)
{
    struct Case {
        char const* what;
        int firstLandingMs; // after the tick of frame 219
        int lastLiftMs; // after the tick of frame 282
        double seconds;
        char const* shown;
    };
    // The points are tapped two frames each from frame 220: the first lands after the
    // tick of frame 219, the 32nd lifts after the tick of frame 282, 63 frames later.
    Case const cases[] = {
        // 63 / 60 + (0.011 - 0.004) = 1.057 s, shown and stored as 1.06.
        { "offsets inside the frames", 4, 11, 1.057, "1.06" },
        // 63 / 60 + (0.001 - 0.015) = 1.036 s, shown and stored as 1.04.
        { "a late landing and an early lift", 15, 1, 1.036, "1.04" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ExerciseRun run("PurduePegboardTest");
        std::string script = "frames 219\n";
        for (int i = 0; i < TestPurdue::numeroPuntos; ++i) {
            Vec2 p = run.centreOf("botones[" + std::to_string(i) + "]");
            std::string at = Numbers::formatFloat(p.x) + " " + Numbers::formatFloat(p.y);
            std::string landing = i == 0 ? " +" + std::to_string(c.firstLandingMs) : "";
            std::string lift = i == TestPurdue::numeroPuntos - 1 ? " +" + std::to_string(c.lastLiftMs) : "";
            script += "touch down 0 " + at + landing + "\nframes 1\ntouch up 0" + lift + "\nframes 1\n";
        }
        play(run, script);
        auto& test = *run.engine().find("TestPurdue")->get<TestPurdue>();
        auto& datos = run.datos();
        ASSERT_TRUE(test.fin);
        EXPECT_EQ(datos.contadorBotonesTiempoMaximo, 32);
        EXPECT_NEAR(test.tiempo, c.seconds, 1e-5);
        EXPECT_NEAR(datos.tiempoToquesPurdue.back(), c.seconds, 1e-5);
        EXPECT_EQ(Numbers::formatFloat(datos.tiempoTodosPulsados), c.shown);
        EXPECT_EQ(run.text("numToques"), std::string("Time (s)\n") + c.shown);
    }
}

TEST(EventTimes, AFingersTapCountsWhenItsLiftFallsInsideTheTenSeconds)
{
    // The window opens at the countdown's zero, 3.49 s after the tick before the frame
    // that took the finger's choice, and closes ten seconds later.
    struct Case {
        char const* what;
        bool atTheEnd;
        double landing; // from the zero, or from the end
        double lift;
        int counted;
    };
    Case const cases[] = {
        // Both delivered with the frame that ends the countdown (its tick is 10 ms past
        // the zero).
        { "landing and lift just after the zero", false, 0.001, 0.003, 1 },
        { "landing and lift just before the zero", false, -0.005, -0.002, 0 },
        // The landing a frame before the end, the lift with the frame that ends it.
        { "a lift 2 ms before the end", true, -0.020, -0.002, 1 },
        { "a lift 2 ms after the end", true, -0.020, 0.002, 0 },
    };
    std::vector<Vec2> const hand { { 500, 400 }, { 650, 560 }, { 800, 600 }, { 950, 560 }, { 1080, 380 } };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        ExerciseRun run("MovAnaliticos");
        run.frames(1);
        auto& test = *run.engine().find("Main Camera")->get<BotonesEnLosDedos>();
        // The hand rests through the placing countdown; the thumb is bound to touch button
        // 0 by three taps, and the test begins.
        for (size_t i = 0; i < hand.size(); ++i)
            run.down(static_cast<int>(i), hand[i]);
        run.frames(211);
        for (size_t i = 0; i < hand.size(); ++i)
            run.up(static_cast<int>(i));
        run.frames(2);
        ASSERT_TRUE(test.calibracion);
        // The finger buttons and the next button take the clinician's presses.
        run.press("botonesDedos[0]", 8);
        for (int i = 0; i < 3; ++i)
            run.tap(run.centreOf("botonesToques[0]"), 7);
        run.press("botonSiguiente", 8);
        ASSERT_TRUE(test.test);
        run.press("botonesDedos[0]", 8);
        double const zero = run.engine().time() - run.dt + ExerciseScene::countdownSeconds;
        double const base = c.atTheEnd ? zero + 10 : zero;

        Vec2 const button = run.centreOf("botonesToques[0]");
        auto queue = [&](InputEvent::Type type, double at) {
            InputEvent e { type, 7, button };
            e.time = at;
            run.engine().queueInput(e);
        };
        auto runUntilDelivered = [&](double at) {
            while (run.engine().time() + run.dt < at)
                run.frames(1);
        };
        runUntilDelivered(base + c.landing);
        queue(InputEvent::Type::TouchDown, base + c.landing);
        if (run.engine().time() + run.dt < base + c.lift) {
            run.frames(1);
            runUntilDelivered(base + c.lift);
        }
        queue(InputEvent::Type::TouchUp, base + c.lift);
        run.frames(700);
        ASSERT_FALSE(test.cuantaAtrasToques);
        EXPECT_EQ(run.datos().toquesDedos[0], c.counted);
    }
}

TEST(EventTimes, PausingDuringTheCountdownAndTheTenSecondsShiftsNoTime)
{
    // The pause window leaves the clocks running: the clinician opens and closes it in the
    // countdown (frames 61 to 94) and in the ten seconds (frames 302 to 335), and every
    // time still counts from the countdown's real zero, 3.49 s after the load.
    ExerciseRun run("Test_Tapping");
    play(run,
        "frames 60\nclick bPause\nexpect visible VentanaPAusa\nframes 30\nclick CerrarPausa\n"
        "frames 145\ntap 810 540 +7\n"
        "frames 60\nclick bPause\nexpect visible VentanaPAusa\nframes 30\nclick CerrarPausa\n"
        "frames 4\ntap 900 600 +12.5\nframes 700\n");
    auto& datos = run.datos();
    ASSERT_TRUE(run.component<Toques>("Toques").fin);
    ASSERT_EQ(datos.numToques, 2);
    // 239 / 60 + 0.007 - 3.49 = 0.500333 s; then (339 - 239) / 60 + 0.0125 - 0.007 = 1.672167 s.
    EXPECT_NEAR(datos.tiempoReaccion, 239 / 60.0 + 0.007 - 3.49, 1e-6);
    EXPECT_NEAR(datos.tiempoToques[0], 239 / 60.0 + 0.007 - 3.49, 1e-6);
    EXPECT_NEAR(datos.tiempoToques[1], 100 / 60.0 + 0.0055, 1e-6);
}
