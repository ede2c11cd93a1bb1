#include "exercises/fingers/BotonesEnLosDedos.h"

#include "exercises/ExerciseRun.h"
#include "exercises/fingers/DedosComparer.h"
#include "exercises/fingers/ToquesCalibracion.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// Where the five fingertips rest, in screen pixels, well away from the finger buttons.
std::vector<Vec2> const hand { { 500, 400 }, { 650, 560 }, { 800, 600 }, { 950, 560 }, { 1080, 380 } };
// Frames of 1/60 s for the countdown of 3.49 s to fall below 0.
constexpr int countdownFrames = 210;

struct FingersRun : ExerciseRun {
    FingersRun()
        : ExerciseRun("MovAnaliticos")
    {
        frames(1);
    }
    BotonesEnLosDedos& test() { return component<BotonesEnLosDedos>("Main Camera"); }
    std::string touchButton(int t) { return "botonesToques[" + std::to_string(t) + "]"; }
    std::string fingerButton(int d) { return "botonesDedos[" + std::to_string(d) + "]"; }
    Vec2 touchCentre(int t) { return centreOf(touchButton(t)); }
    bool pressable(std::string const& name) { return component<Button>(name).interactable(); }
    std::string countLabel(int t) { return text("TextoToquesCalibracion[" + std::to_string(t) + "]"); }

    void rest(size_t fingers = hand.size())
    {
        for (size_t i = 0; i < fingers; ++i)
            down(static_cast<int>(i), hand[i]);
        frames(1);
    }
    void liftAll(size_t fingers = hand.size())
    {
        for (size_t i = 0; i < fingers; ++i)
            up(static_cast<int>(i));
        frames(2);
    }
    // The hand held through the countdown, then lifted: calibration begins.
    void placeHand()
    {
        rest();
        frames(countdownFrames);
        ASSERT_TRUE(test().calibracion);
        liftAll();
    }
    void tapButton(int t, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            tap(touchCentre(t), 7);
    }
    void choose(int d) { press(fingerButton(d), 8); }
    void bind(int finger, int t)
    {
        choose(finger);
        tapButton(t, 3);
    }
    void startTest() { press("botonSiguiente", 8); }
    // Chooses the finger, waits out its countdown, taps its button, waits out the ten seconds.
    void testFinger(int finger, int touchButtonOfFinger, int taps)
    {
        choose(finger);
        frames(countdownFrames);
        ASSERT_TRUE(test().cuantaAtrasToques);
        tapButton(touchButtonOfFinger, taps);
        frames(610);
        ASSERT_FALSE(test().cuantaAtrasToques);
    }
};

} // namespace

TEST(BotonesEnLosDedos, PlacingTheHandFollowsTheFingersAndRestartsWhenAllLift)
{
    FingersRun run;
    run.rest();
    EXPECT_TRUE(run.shown("cuentaAtras"));
    for (int t = 0; t < 5; ++t) {
        ASSERT_TRUE(run.shown(run.touchButton(t))) << t;
        EXPECT_NEAR(run.touchCentre(t).x, hand[t].x, 0.01) << t;
    }
    EXPECT_FALSE(run.shown(run.touchButton(5)));

    // Lifting the middle finger takes its button away; the other four keep theirs and
    // follow their fingers. A finger that lands then takes the free button.
    run.frames(60);
    run.up(2);
    run.frames(2);
    run.engine().queueInput({ InputEvent::Type::TouchMove, 4, { 1100, 300 } });
    run.frames(1);
    EXPECT_FALSE(run.shown(run.touchButton(2)));
    for (int t : { 0, 1, 3 })
        EXPECT_NEAR(run.touchCentre(t).x, hand[t].x, 0.01) << t;
    EXPECT_NEAR(run.touchCentre(4).x, 1100, 0.01);
    run.down(7, { 700, 700 });
    run.frames(1);
    ASSERT_TRUE(run.shown(run.touchButton(2)));
    EXPECT_NEAR(run.touchCentre(2).x, 700, 0.01);
    EXPECT_FALSE(run.shown(run.touchButton(5)));
    run.up(7);
    run.frames(2);
    EXPECT_LT(run.test().tiempoAntesTest, 3.49f - 1.0f) << "the countdown goes on";

    // Every finger off: the buttons go and the countdown starts again, blank.
    for (int finger : { 0, 1, 3, 4 })
        run.up(finger);
    run.frames(2);
    for (int t = 0; t < 5; ++t)
        EXPECT_FALSE(run.shown(run.touchButton(t))) << t;
    EXPECT_FLOAT_EQ(run.test().tiempoAntesTest, 3.49f);
    EXPECT_EQ(run.text("contadorText"), " ");
    EXPECT_FALSE(run.shown("cuentaAtras"));
    EXPECT_FALSE(run.test().calibracion);
}

TEST(BotonesEnLosDedos, TheCountdownStandsWhereNoFingerRests)
{
    FingersRun run;
    // The middle fingertip rests at (800, 600), 11 pixels from the countdown's usual
    // centre (810, 594): the circle of radius 150 would hide under the hand. Of its other
    // places, (0.8, 0.78) of the frame, (1296, 842.4), is farthest from every fingertip:
    // 446 pixels from the nearest, (950, 560).
    run.rest();
    run.frames(2);
    ASSERT_TRUE(run.shown("cuentaAtras"));
    Vec2 centre = run.centreOf("cuentaAtras");
    EXPECT_NEAR(centre.x, 1296, 1);
    EXPECT_NEAR(centre.y, 842.4f, 1);
    for (auto const& fingertip : hand)
        EXPECT_GT(distance(fingertip, centre), 150 + 90) << fingertip.x << "," << fingertip.y;
}

TEST(BotonesEnLosDedos, ElevenTouchesUseTheTenButtonsAndNothingMore)
{
    FingersRun run;
    Log::beginCapture();
    for (int i = 0; i < 11; ++i)
        run.down(i, { 150.f + 120 * i, 450 });
    run.frames(1);
    for (int t = 0; t < 10; ++t)
        EXPECT_TRUE(run.shown(run.touchButton(t))) << t;
    EXPECT_TRUE(Log::contains("11 touches at once; only the first ten get a touch button"));
    run.frames(countdownFrames);
    EXPECT_TRUE(run.test().calibracion);
}

TEST(BotonesEnLosDedos, CalibrationBindsButtonsByThreeTapsAndClearsPartialCounts)
{
    FingersRun run;
    run.placeHand();
    EXPECT_TRUE(run.shown("instrucciones2"));
    EXPECT_FALSE(run.pressable(run.touchButton(0))) << "no finger named yet";

    run.choose(1);
    EXPECT_FALSE(run.pressable(run.fingerButton(1)));
    run.tapButton(0, 2);
    EXPECT_EQ(run.countLabel(0), "2");
    run.tapButton(3, 3);
    EXPECT_EQ(run.countLabel(3), "Index");
    EXPECT_EQ(run.countLabel(0), "") << "the 2 is cleared when another button is bound";
    EXPECT_TRUE(run.shown("checkDedos[1]"));
    EXPECT_EQ(run.test().botonesToquesActv[3], 1);
    EXPECT_EQ(run.test().numToques, (std::array<int, 10> {}));
    EXPECT_FALSE(run.pressable(run.touchButton(0))) << "until the next finger is named";

    // Naming the index again frees its button, which then binds to the thumb; the index
    // stays calibrated.
    run.choose(1);
    EXPECT_FALSE(run.shown("checkDedos[1]"));
    EXPECT_EQ(run.test().botonesToquesActv[3], 0);
    EXPECT_EQ(run.countLabel(3), "");
    EXPECT_TRUE(run.test().dedosActivados.empty());
    run.bind(0, 3);
    EXPECT_EQ(run.countLabel(3), "Thumb");
    run.bind(2, 1);

    // Escape is not honoured while naming fingers.
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa"));

    run.startTest();
    EXPECT_TRUE(run.test().test);
    for (int t : { 0, 2, 4 })
        EXPECT_FALSE(run.shown(run.touchButton(t))) << "never bound: " << t;
    EXPECT_TRUE(run.shown(run.touchButton(3)));
    EXPECT_TRUE(run.shown(run.fingerButton(1))) << "still calibrated";
    EXPECT_FALSE(run.shown(run.fingerButton(3))) << "never calibrated";
    ASSERT_EQ(run.test().dedosActivados.size(), 2u);
    EXPECT_EQ(run.test().dedosActivados[0].queDedo, 0) << "sorted by finger";
    EXPECT_EQ(run.test().dedosActivados[1].queDedo, 2);
    EXPECT_LT(DedosComparer::Compare({ 0, 9 }, { 2, 0 }), 0);
}

TEST(BotonesEnLosDedos, EachFingerTestCountsTenSecondsOfTapsOnItsOwnButton)
{
    FingersRun run;
    run.placeHand();
    run.bind(1, 3);
    run.bind(2, 1);
    run.startTest();

    run.choose(1);
    EXPECT_TRUE(run.shown("cuentaAtras"));
    EXPECT_FALSE(run.shown(run.touchButton(1))) << "only the tested finger's button";
    run.tapButton(3, 2);
    EXPECT_EQ(run.test().contadorToques, 0) << "taps during the countdown do not count";
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa")) << "not during the countdown";
    run.frames(countdownFrames);
    ASSERT_TRUE(run.test().cuantaAtrasToques);
    EXPECT_TRUE(run.pressable(run.touchButton(3)));
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa")) << "nor while counting";
    run.tapButton(3, 4);
    run.frames(610);

    EXPECT_EQ(run.datos().toquesDedos[1], 4);
    EXPECT_EQ(run.datos().repetitions[1], 1);
    EXPECT_EQ(run.text("puntuacion"), "Taps per finger test\nIndex 4");
    EXPECT_TRUE(run.shown("botonSiguiente2"));
    EXPECT_TRUE(run.shown(run.touchButton(1))) << "every bound button is back with its name";
    EXPECT_FALSE(run.pressable(run.touchButton(3)));
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_TRUE(run.shown("VentanaPAusa")) << "between finger tests";
    run.key(Key::Escape);
    run.frames(1);

    // No tap: a finger that cannot move is a result, 0 with its repetition.
    run.testFinger(2, 1, 0);
    EXPECT_EQ(run.datos().toquesDedos[2], 0);
    EXPECT_EQ(run.datos().repetitions[2], 1);
    // Tested again, the new count replaces the old and the count of runs grows.
    run.testFinger(1, 3, 2);
    EXPECT_EQ(run.datos().toquesDedos[1], 2);
    EXPECT_EQ(run.datos().repetitions[1], 2);
    EXPECT_EQ(run.text("puntuacion"), "Taps per finger test\nIndex 4\nMiddle 0\nIndex 2");
    EXPECT_EQ(run.datos().falsosPositivos, 0);
}

TEST(BotonesEnLosDedos, AFingerCalibratedThenFreedIsTestedWithNoButtonAndCountsZero)
{
    FingersRun run;
    run.placeHand();
    run.bind(4, 2);
    run.choose(4); // frees its button
    run.startTest();
    EXPECT_TRUE(run.shown(run.fingerButton(4)));
    run.testFinger(4, 2, 3);
    EXPECT_EQ(run.datos().toquesDedos[4], 0) << "its button was hidden, so no tap reached it";
    EXPECT_EQ(run.datos().repetitions[4], 1) << "its ten seconds were counted";
}
