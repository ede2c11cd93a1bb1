#include "exercises/ExerciseRun.h"
#include "exercises/pinch/Test.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// The pinch scene with a stored density of 160 pixels per inch.
struct PinchRun : ExerciseRun {
    explicit PinchRun(float density = 160)
        : ExerciseRun("Pinza")
    {
        app.services().settings().setFloat("dpi", density);
        frames(1);
    }
    Test& test() { return component<Test>("Test"); }
    void choose(int finger) { press("botonesDedos[" + std::to_string(finger) + "]"); }
    // Two fingertips down (fingers 0 and 1) for a frame.
    void pinch(Vec2 a, Vec2 b)
    {
        down(0, a);
        down(1, b);
        frames(1);
    }
    void move(int finger, Vec2 to) { engine().queueInput({ InputEvent::Type::TouchMove, finger, to }); }
    void release()
    {
        up(0);
        up(1);
        frames(2);
    }
};

// 500 pixels apart, in the middle of the screen, away from every button; at 160 pixels
// per inch that is 500 / (160 x 0.3937) = 7.9375... cm.
Vec2 const near1 { 600, 300 };
Vec2 const far1 { 900, 700 };
float const farCm = 500 / (160 * 0.3937f);

} // namespace

TEST(Pinza, BeforeAFingerIsChosenTwoTouchesMeasureNothing)
{
    PinchRun run;
    run.pinch(near1, far1);
    run.frames(3);
    run.release();
    EXPECT_FALSE(run.shown("boton1"));
    EXPECT_FALSE(run.shown("boton2"));
    EXPECT_EQ(run.datos().maximos, (std::array<float, 4> {}));
    EXPECT_EQ(run.datos().falsosPositivosPinza, (std::array<int, 4> {}));
    EXPECT_FALSE(run.shown("tDistanciaMax")) << "the instructions stay until a finger is chosen";
    EXPECT_TRUE(run.shown("instrucciones"));
}

TEST(Pinza, AKnownPinchGivesItsCentimetresAndTheFirstFrameSetsBothValues)
{
    PinchRun run;
    run.choose(1);
    EXPECT_TRUE(run.shown("tDistanciaMax"));
    EXPECT_FALSE(run.shown("instrucciones"));
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n -");
    EXPECT_FALSE(run.component<Button>("botonesDedos[1]").interactable());
    EXPECT_TRUE(run.component<Button>("botonesDedos[0]").interactable());

    run.pinch(near1, far1);
    auto& test = run.test();
    EXPECT_NEAR(test.distanciaMaxima, 7.94f, 0.005f);
    EXPECT_EQ(test.distanciaMaxima, test.distanciaMinima);
    EXPECT_FLOAT_EQ(test.distanciaMaxima, farCm);
    EXPECT_EQ(run.datos().maximos[1], 7.9f);
    EXPECT_EQ(run.datos().minimos[1], 7.9f);
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n7.9 cm");
    EXPECT_EQ(run.text("tDistanciaMin"), "Minimum\n7.9 cm");
    EXPECT_TRUE(run.shown("boton1"));
    EXPECT_TRUE(run.shown("boton2"));
    // The markers lie under the fingertips.
    EXPECT_NEAR(run.object("boton2").box().center().x, run.engine().screenToCanvas(far1).x, 0.01);

    // Closing to 100 pixels lowers the minimum only; opening to 800 raises the maximum.
    run.move(1, { 600, 400 });
    run.frames(1);
    EXPECT_EQ(run.datos().minimos[1], DatosQueGuardar::Truncate1(100 / (160 * 0.3937f)));
    EXPECT_EQ(run.text("tDistanciaMin"), "Minimum\n1.6 cm");
    EXPECT_EQ(run.datos().maximos[1], 7.9f);
    run.move(1, { 600, 1000 });
    run.frames(1);
    EXPECT_EQ(run.datos().maximos[1], DatosQueGuardar::Truncate1(700 / (160 * 0.3937f)));
    EXPECT_EQ(run.datos().maximos[0], 0) << "only the chosen finger";
}

TEST(Pinza, EveryEndOfATwoFingerContactCountsOnce)
{
    PinchRun run;
    run.choose(0);

    run.pinch(near1, far1);
    run.release(); // both at once
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 1);

    run.pinch(near1, far1);
    run.up(0);
    run.frames(3);
    run.up(1);
    run.frames(3);
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 2) << "one after the other is one break";

    run.pinch(near1, far1);
    run.down(2, { 900, 500 });
    run.frames(1);
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 3) << "a third finger joining breaks the pinch";
    EXPECT_FALSE(run.shown("boton1"));
    EXPECT_FALSE(run.shown("boton2"));
    run.up(2);
    run.frames(2); // a lifted finger is still seen in the frame it lifts
    EXPECT_TRUE(run.shown("boton1")) << "back to two fingertips, measuring again";
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 3);

    // Two fingers that land and lift within one frame are still one contact.
    run.release();
    run.down(0, near1);
    run.down(1, far1);
    run.up(0);
    run.up(1);
    run.frames(3);
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 5);
}

TEST(Pinza, ReChoosingAMeasuredFingerShowsItsValuesUntilANewMeasurementReplacesThem)
{
    PinchRun run;
    run.choose(2);
    run.pinch(near1, far1);
    run.move(1, { 600, 400 });
    run.frames(1);
    run.release();
    run.choose(3);
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n -");

    run.choose(2);
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n7.90 cm");
    EXPECT_EQ(run.text("tDistanciaMin"), "Minimum\n1.60 cm");
    EXPECT_EQ(run.datos().falsosPositivosPinza[2], 1);
    run.frames(10);
    EXPECT_EQ(run.datos().maximos[2], 7.9f) << "nothing changes until two fingertips touch";

    // The new measurement starts afresh: a smaller maximum replaces the stored one.
    run.pinch({ 600, 300 }, { 600, 500 });
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n3.2 cm");
    EXPECT_EQ(run.datos().maximos[2], 3.2f);
    EXPECT_EQ(run.datos().minimos[2], 3.2f);
    EXPECT_EQ(run.datos().falsosPositivosPinza[2], 1) << "the old count stays until the next break";
    run.release();
    EXPECT_EQ(run.datos().falsosPositivosPinza[2], 1) << "which writes the new measurement's count";
}

TEST(Pinza, CountRepRaisesOnlyTheFingersWithBothValuesAndOncePerRun)
{
    PinchRun run;
    run.choose(1);
    run.pinch(near1, far1);
    run.release();
    run.test().CountRep();
    run.test().CountRep();
    EXPECT_EQ(run.datos().repetitions, (std::array<int, 5> { 0, 1, 0, 0, 0 }));
}

TEST(Pinza, BadInputMeasuresNothingWrongAndNeverCrashes)
{
    {
        // Two fingertips on one point: a distance of 0, and no division by it.
        PinchRun run;
        run.choose(0);
        run.pinch({ 500, 500 }, { 500, 500 });
        EXPECT_EQ(run.datos().minimos[0], 0);
        EXPECT_EQ(run.datos().maximos[0], 0);
        EXPECT_EQ(run.text("tDistanciaMin"), "Minimum\n0.0 cm");
    }
    {
        // Touches beyond the frame are measured where they are.
        PinchRun run;
        run.choose(0);
        run.pinch({ -100, -100 }, { 2000, -100 });
        EXPECT_EQ(run.datos().maximos[0], DatosQueGuardar::Truncate1(2100 / (160 * 0.3937f)));
    }
    for (float density : { 0.f, -3.f }) {
        // Without a density nothing is measured and the notice leads to the screen size.
        PinchRun run(density);
        EXPECT_TRUE(run.shown("avisoDensidad")) << density;
        run.choose(0);
        run.pinch(near1, far1);
        run.release();
        EXPECT_FALSE(run.shown("boton1"));
        EXPECT_EQ(run.datos().maximos[0], 0) << density;
        EXPECT_EQ(run.datos().minimos[0], 0) << density;
        EXPECT_TRUE(std::isfinite(run.test().distanciaMinima));
        run.test().CountRep();
        EXPECT_EQ(run.datos().repetitions[0], 0) << density;
    }
}

TEST(Pinza, EscapeTogglesThePauseWindowWhileTheMeasurementGoesOn)
{
    PinchRun run;
    run.choose(0);
    run.pinch(near1, far1);
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_TRUE(run.shown("VentanaPAusa"));
    run.move(1, { 600, 400 });
    run.frames(1);
    EXPECT_EQ(run.datos().minimos[0], 1.6f) << "measured under the pause window";
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("VentanaPAusa"));
}

// A fingertip slides over the other, 2 px apart (0.03 cm, kept as 0.0), then 200 px past
// it (3.175 cm, kept as 3.2): the finger was measured, and Next counts its repetition.
TEST(Pinza, FingertipsThatMeetAreAMeasurementOfZero)
{
    PinchRun run;
    run.choose(0);
    run.pinch({ 600, 300 }, { 602, 300 });
    run.move(1, { 800, 300 });
    run.frames(1);
    run.release();
    run.press("botonSiguiente");
    EXPECT_EQ(run.datos().minimos[0], 0.0f);
    EXPECT_EQ(run.datos().maximos[0], 3.2f);
    EXPECT_EQ(run.datos().repetitions[0], 1);
    EXPECT_EQ(run.datos().repetitions[1], 0) << "never chosen";
}
