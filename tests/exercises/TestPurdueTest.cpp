/*
 * Plays the 32-point coordination test frame by frame and checks its clock, its counts of points
 * and misses, and its results. Each test builds a CoordinationRun, advances to a chosen frame with
 * runTo, and then sends touches, so the expected times follow from frame numbers at 60 Hz. The
 * countdown must be over before touches count, which is why most tests start from
 * countdownEndFrame. Live state is read from the TestPurdue component and stored results from the
 * collector behind run.datos().
 */
#include "exercises/purdue/TestPurdue.h"

#include "exercises/ExerciseRun.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// At 60 Hz frame 210 falls at 3.5 s, the first tick past the countdown's zero at 3.49 s.
constexpr int countdownEndFrame = 210;
constexpr float frame60 = 1.0f / 60;
// A spot of the header, away from every point.
Vec2 const offPoints { 810, 1040 };

// Opens the scene and reaches its points by index; valid indices run from 0 to numeroPuntos - 1,
// as the object names are built from them.
struct CoordinationRun : ExerciseRun {
    CoordinationRun()
        : ExerciseRun("PurduePegboardTest")
    {
    }
    TestPurdue& test() { return component<TestPurdue>("TestPurdue"); }
    Vec2 point(int i) { return centreOf("botones[" + std::to_string(i) + "]"); }
    Button& button(int i) { return component<Button>("botones[" + std::to_string(i) + "]"); }
    bool pressable(int i) { return button(i).interactable(); }
};

} // namespace

// Runs to frame 1510, a hundred frames past the expected end, so the values read must be those
// frozen when the test ended.
TEST(TestPurdue, NobodyTouchingEndsJustAfterTwentySecondsWithNothingPressed)
{
    CoordinationRun run;
    run.runTo(countdownEndFrame + 1300);
    auto& test = run.test();
    auto& datos = run.datos();
    ASSERT_TRUE(test.fin);
    // With no press the twenty seconds run from the countdown's zero at 3.49 s; the first
    // frame past them is frame 1410 (23.5 s): 23.5 - 3.49 = 20.01 s.
    EXPECT_NEAR(test.tiempo, 20.01, 1e-4);
    EXPECT_EQ(datos.contadorBotonesTiempoMaximo, 0);
    EXPECT_EQ(datos.toquesFueraDelospuntos, 0);
    EXPECT_EQ(datos.repetitions[0], 1);
    EXPECT_EQ(datos.tiempoTodosPulsados, DatosQueGuardar::Truncate2(test.tiempo));
    // One entry per frame of the running test, each the elapsed time.
    ASSERT_FALSE(datos.tiempoToquesPurdue.empty());
    EXPECT_EQ(datos.tiempoToquesPurdue.back(), test.tiempo);
    EXPECT_EQ(datos.tiempoToquesPurdue.size(), 1201u) << "frames 210 to 1410";
    EXPECT_EQ(run.text("numToques"), "Time (s)\n" + Numbers::formatFixed(test.tiempo, 2));
    EXPECT_EQ(run.text("puntosPulsados"), "Points pressed\n0");
    EXPECT_TRUE(run.shown("panelResultados"));
    EXPECT_TRUE(run.shown("botonSiguiente"));
    EXPECT_FALSE(run.pressable(0));

    // The ended test changes nothing more.
    size_t entries = datos.tiempoToquesPurdue.size();
    run.frames(120);
    EXPECT_EQ(datos.tiempoToquesPurdue.size(), entries);
    EXPECT_EQ(datos.repetitions[0], 1);
}

// The 32 taps take 64 frames, far less than twenty seconds, so it is the last point and not the
// time limit that ends the test.
TEST(TestPurdue, AllPointsWithoutAMissStoreTheTimeTheLabelShows)
{
    CoordinationRun run;
    run.runTo(countdownEndFrame + 10);
    for (int i = 0; i < TestPurdue::numeroPuntos; ++i)
        run.tap(run.point(i));
    auto& test = run.test();
    auto& datos = run.datos();
    ASSERT_TRUE(test.fin);
    EXPECT_EQ(datos.contadorBotonesTiempoMaximo, 32);
    EXPECT_EQ(datos.toquesFueraDelospuntos, 0);
    EXPECT_EQ(datos.repetitions[0], 1);
    EXPECT_EQ(run.text("puntosPulsados"), "Points pressed\n32");
    EXPECT_EQ(run.text("toquesFallados"), "Missed touches\n0");

    // 32 taps of two frames each: the first lands in frame 220, the 32nd lifts in frame
    // 283, so the time from the first press to the last point is 63 / 60 = 1.05 s.
    auto const& times = datos.tiempoToquesPurdue;
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.back(), 1.05, 1e-5);
    EXPECT_EQ(run.text("numToques"), "Time (s)\n1.05");
    EXPECT_FLOAT_EQ(datos.tiempoTodosPulsados, 1.05f);
}

TEST(TestPurdue, TouchesAndPointsCountAsFingersLand)
{
    // The action runs on a fresh scene just after the countdown; points and misses are the totals
    // expected once it is done.
    struct Case {
        char const* what;
        std::function<void(CoordinationRun&)> act;
        int points;
        int misses;
    };
    Case const cases[] = {
        { "two fingers in one frame on one point",
            [](CoordinationRun& run) {
                // The second finger lands 10 pixels away in each direction, still meant for point
                // 5. A point can be pressed once, so one finger scores and the other is a miss.
                Vec2 p = run.point(5);
                run.down(0, p);
                run.down(1, p + Vec2 { 10, 10 });
                run.frames(1);
                run.up(0);
                run.up(1);
                run.frames(1);
            },
            1, 1 },
        { "a second finger pressing points while the first rests off them",
            [](CoordinationRun& run) {
                // The resting finger is itself the one miss. The three taps by finger 1 must score
                // although another finger is down.
                run.down(0, offPoints);
                run.frames(1);
                for (int i : { 3, 4, 12 })
                    run.tap(run.point(i), 1);
                run.up(0);
                run.frames(1);
            },
            3, 1 },
        { "one point pressed twice",
            [](CoordinationRun& run) {
                // The first tap leaves the point no longer pressable, so the second counts as a
                // miss.
                run.tap(run.point(7));
                run.tap(run.point(7));
            },
            1, 1 },
        { "a finger that lands and lifts between two frames",
            [](CoordinationRun& run) {
                // Down and up are queued with no frame between them; the landing must still be
                // seen and scored.
                run.down(0, run.point(20));
                run.up(0);
                run.frames(2);
            },
            1, 0 },
        { "eleven fingers at once beside the points",
            [](CoordinationRun& run) {
                // The fingers stand 60 pixels apart along the header, from x = 510 to x = 1110,
                // and each one is a miss.
                for (int f = 0; f < 11; ++f)
                    run.down(f, offPoints + Vec2 { 60.f * f - 300, 0 });
                run.frames(1);
                for (int f = 0; f < 11; ++f)
                    run.up(f);
                run.frames(1);
            },
            0, 11 },
    };
    for (auto const& c : cases) {
        CoordinationRun run;
        run.runTo(countdownEndFrame + 5);
        c.act(run);
        run.frames(2);
        EXPECT_EQ(run.datos().contadorBotonesTiempoMaximo, c.points) << c.what;
        EXPECT_EQ(run.datos().toquesFueraDelospuntos, c.misses) << c.what;
    }
}

TEST(TestPurdue, PressesBegunInTheCountdownCountNothing)
{
    CoordinationRun run;
    run.tap(run.point(0), 0);
    run.runTo(150);
    run.tap(run.point(1));
    // A finger already on a point when the test starts, lifted after the start.
    run.runTo(200);
    // The finger lands ten frames before the test starts and lifts twenty frames after. Since it
    // landed too early, it is neither a point nor a miss.
    run.down(0, run.point(2));
    run.runTo(countdownEndFrame + 20);
    run.up(0);
    run.frames(2);
    auto& datos = run.datos();
    EXPECT_EQ(datos.contadorBotonesTiempoMaximo, 0);
    EXPECT_EQ(datos.toquesFueraDelospuntos, 0);
    // The early presses must also leave no trace on screen: the points stay pressable and keep the
    // unpressed image.
    for (int i : { 0, 1, 2 }) {
        EXPECT_TRUE(run.pressable(i)) << i;
        EXPECT_EQ(run.component<Image>("botones[" + std::to_string(i) + "]").path(),
            run.app.services().resourcePath("exercises/punto.png"));
    }

    // Lifting and landing again on the same point now scores, so the early contact did not use the
    // point up.
    run.tap(run.point(2));
    EXPECT_EQ(run.test().contadorToqueBotones, 1);
    EXPECT_FALSE(run.pressable(2));
    EXPECT_EQ(run.component<Image>("botones[2]").path(),
        run.app.services().resourcePath("exercises/punto_pulsado.png"));
}

TEST(TestPurdue, AFingerHeldThroughTheStartThatLeavesItsPointSpoilsNoLaterPress)
{
    // The ways in which a finger held since the countdown can leave its point without an ordinary
    // lift on it.
    enum class Leaves { SlidesOffAndLifts, IsCancelled, SlidesOffAndStaysDown };
    for (auto leaves : { Leaves::SlidesOffAndLifts, Leaves::IsCancelled, Leaves::SlidesOffAndStaysDown }) {
        SCOPED_TRACE(static_cast<int>(leaves));
        CoordinationRun run;
        run.runTo(200);
        run.down(0, run.point(0));
        run.runTo(countdownEndFrame + 20);
        // The slide ends in the header, where a new landing would be a miss; this contact began
        // before the start, so it adds none.
        run.engine().queueInput({ InputEvent::Type::TouchMove, 0, offPoints });
        run.frames(1);
        if (leaves == Leaves::SlidesOffAndLifts)
            run.up(0);
        if (leaves == Leaves::IsCancelled)
            run.engine().queueInput({ InputEvent::Type::TouchCancel, 0 });
        run.frames(2);

        // A fresh tap on the same point, by another finger when the first is still down.
        run.tap(run.point(0), leaves == Leaves::SlidesOffAndStaysDown ? 1 : 0);
        run.frames(1);
        // Exactly the fresh tap is counted, whichever way the held finger left.
        EXPECT_EQ(run.datos().contadorBotonesTiempoMaximo, 1);
        EXPECT_EQ(run.datos().toquesFueraDelospuntos, 0);
        EXPECT_FALSE(run.pressable(0));
    }
}

TEST(TestPurdue, EscapeAndBackspaceTogglePauseInEveryStateWhileTheTestGoesOn)
{
    CoordinationRun run;
    // Each call uses up one frame, which the frame numbers below rely on: the toggle at frame 240
    // puts the next tap in frame 241.
    auto toggle = [&](Key key, bool expected, char const* when) {
        run.key(key);
        run.frames(1);
        EXPECT_EQ(run.shown("VentanaPAusa"), expected) << when;
    };
    run.runTo(60);
    toggle(Key::Escape, true, "countdown");
    toggle(Key::Backspace, false, "countdown");
    run.runTo(countdownEndFrame + 30);
    toggle(Key::Backspace, true, "running");
    // The open window keeps presses from the points, not the clock or the touch count:
    // the finger lands in frame 241, and 31 frames later the time from it is 31 / 60 s.
    run.tap(run.point(9));
    run.frames(30);
    EXPECT_NEAR(run.test().tiempo, 31 * frame60, 1e-4);
    // The two counters part here: the touch on the covered point raises the total of touches but
    // not the count of pressed points.
    EXPECT_EQ(run.test().contadorToqueBotones, 0);
    EXPECT_EQ(run.test().contadosTodosToques, 1);
    toggle(Key::Escape, false, "running");
    // The clock now runs from the touch in frame 241, so twenty seconds are over near frame 1441,
    // well before frame 1510.
    run.runTo(countdownEndFrame + 1300);
    ASSERT_TRUE(run.test().fin);
    toggle(Key::Escape, true, "ended");
    toggle(Key::Backspace, false, "ended");
}

TEST(TestPurdue, PointsSpreadOverTheWholeScreenWithoutOverlapping)
{
    CoordinationRun run;
    run.frames(1);
    Box canvas = run.engine().canvasBox();
    // The minima start at the canvas size and the maxima at 0, so the first box replaces all four.
    float minX = canvas.width, maxX = 0, minY = canvas.height, maxY = 0;
    for (int i = 0; i < TestPurdue::numeroPuntos; ++i) {
        Box a = run.object("botones[" + std::to_string(i) + "]").box();
        minX = std::min(minX, a.x);
        maxX = std::max(maxX, a.x + a.width);
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y + a.height);
        EXPECT_GE(a.width, Theme::minTouch);
        // Comparing only with earlier points tests each pair once, 32 x 31 / 2 = 496 pairs, and
        // never a box with itself.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(a.overlaps(run.object("botones[" + std::to_string(j) + "]").box()))
                << i << " and " << j;
    }
    // The points must reach into the outer tenth on three sides. The upper y limit is looser, at
    // 80 percent, as the header lies at that end.
    EXPECT_LT(minX, canvas.width * 0.1f);
    EXPECT_GT(maxX, canvas.width * 0.9f);
    EXPECT_LT(minY, canvas.height * 0.1f);
    EXPECT_GT(maxY, canvas.height * 0.8f);
}
