#include "exercises/ExerciseRun.h"
#include "exercises/extension/CalculoArea.h"
#include "exercises/pinch/Test.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Button.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// A measuring scene whose controls count the presses that reached them.
struct RolesRun : ExerciseRun {
    std::map<std::string, int> presses;

    RolesRun(std::string const& scene, float density)
        : ExerciseRun(scene)
    {
        app.services().settings().setFloat("dpi", density);
        frames(1);
    }
    void count(std::string const& control)
    {
        component<Button>(control).onPress("probe", [this, control] { ++presses[control]; });
    }
    void move(int finger, Vec2 to) { engine().queueInput({ InputEvent::Type::TouchMove, finger, to }); }
};

std::string fingerButton(int i)
{
    return "botonesDedos[" + std::to_string(i) + "]";
}

// At 160 pixels per inch the pinch scene's centimetre is 160 x 0.3937 = 62.992 pixels,
// and values are kept to one decimal: 300 px = 4.7625 cm -> 4.8, 100 px = 1.5875 -> 1.6,
// 440 px = 6.985 -> 7.0, 200 px = 3.175 -> 3.2.

} // namespace

TEST(TouchRoles, APinchWithAFingertipRestingWhileTheClinicianPressesTheControls)
{
    RolesRun run("Pinza", 160);
    run.count(fingerButton(1));
    run.count("botonSiguiente");
    run.press(fingerButton(0));

    // Frame L: both fingertips land 300 px apart, then close to 100 px, and one lifts.
    run.down(0, { 600, 300 });
    run.down(1, { 900, 300 });
    run.frames(1);
    run.move(1, { 700, 300 });
    run.frames(1);
    run.up(1);
    run.frames(6);
    // Frame L + 9, 0.15 s after the fingertips landed: the clinician chooses finger 1
    // beside the resting fingertip. The press is no measuring point.
    run.down(9, run.centreOf(fingerButton(1)));
    run.frames(1);
    EXPECT_FALSE(run.shown("boton1")) << "one fingertip of the patient's is down";
    run.up(9);
    run.frames(1);
    EXPECT_EQ(run.presses[fingerButton(1)], 1);
    EXPECT_EQ(run.component<::Test>("Test").dedoActual, 1);

    // Finger 1 pinches from 440 px to 300 px, lifts, and Next is pressed beside the
    // resting fingertip.
    run.down(1, { 1040, 300 });
    run.frames(1);
    run.move(1, { 900, 300 });
    run.frames(1);
    run.up(1);
    run.frames(1);
    run.press("botonSiguiente");
    EXPECT_EQ(run.presses["botonSiguiente"], 1);

    auto& datos = run.datos();
    EXPECT_EQ(datos.maximos, (std::array<float, 4> { 4.8f, 7.0f, 0, 0 }));
    EXPECT_EQ(datos.minimos, (std::array<float, 4> { 1.6f, 4.8f, 0, 0 }));
    EXPECT_EQ(datos.falsosPositivosPinza, (std::array<int, 4> { 1, 1, 0, 0 }))
        << "each finger's one lift; the presses broke no contact";
    EXPECT_EQ(datos.repetitions[0], 1);
    EXPECT_EQ(datos.repetitions[1], 1);
}

TEST(TouchRoles, ViewingAMeasuredFingerAgainBesideARestingFingertipKeepsItsValues)
{
    RolesRun run("Pinza", 160);
    run.press(fingerButton(0));
    run.down(0, { 600, 300 });
    run.down(1, { 900, 300 }); // 300 px: 4.8 cm
    run.frames(1);
    run.up(1);
    run.frames(1);
    run.press(fingerButton(2));
    run.press(fingerButton(0));
    run.frames(3);
    EXPECT_EQ(run.datos().maximos[0], 4.8f);
    EXPECT_EQ(run.datos().minimos[0], 4.8f);
    EXPECT_EQ(run.datos().falsosPositivosPinza[0], 1);
    EXPECT_EQ(run.text("tDistanciaMax"), "Maximum\n4.80 cm");
}

TEST(TouchRoles, FingertipsLandingTwoFramesAfterTheClinicianPressMeasureTheChosenFinger)
{
    RolesRun run("Pinza", 160);
    run.count(fingerButton(3));
    // The press: down in frame k, up in k + 1; the fingertips land in k + 2.
    run.press(fingerButton(3));
    run.down(0, { 600, 300 });
    run.down(1, { 900, 300 });
    run.frames(1);
    EXPECT_EQ(run.presses[fingerButton(3)], 1);
    EXPECT_EQ(run.datos().maximos[3], 4.8f);
}

// The thumb lands on the finger-2 button together with the index, 300 px from it,
// pinches to 200 px and both lift: finger 0, which is chosen, gets it all.
TEST(TouchRoles, ThePatientsThumbOnAFingerButtonIsMeasuredAndPressesNothing)
{
    struct Landing {
        char const* what;
        int thumbFrame; // the frames after the index landed; negative: before it
    };
    for (auto l : { Landing { "together", 0 }, Landing { "thumb 5 frames (0.083 s) after the index", 5 },
             Landing { "thumb 2 frames before the index", -2 } }) {
        RolesRun run("Pinza", 160);
        run.count(fingerButton(2));
        run.press(fingerButton(0));
        run.frames(10);
        Vec2 const thumb = run.centreOf(fingerButton(2));
        Vec2 const index = thumb + Vec2 { 300, 0 };
        if (l.thumbFrame < 0) {
            run.down(0, thumb);
            run.frames(-l.thumbFrame);
            run.down(1, index);
        } else {
            run.down(1, index);
            run.frames(l.thumbFrame);
            run.down(0, thumb);
        }
        run.frames(1);
        EXPECT_TRUE(run.engine().touchRoles().beganOnControl(0)) << l.what;
        EXPECT_EQ(run.engine().touchRoles().role(0), TouchRole::Patient) << l.what;
        run.move(0, thumb + Vec2 { 100, 0 });
        run.frames(1);
        run.up(0);
        run.up(1);
        run.frames(2);

        auto& datos = run.datos();
        EXPECT_EQ(run.presses[fingerButton(2)], 0) << l.what;
        EXPECT_EQ(run.component<::Test>("Test").dedoActual, 0) << l.what;
        EXPECT_TRUE(run.component<Button>(fingerButton(2)).interactable()) << l.what;
        EXPECT_EQ(datos.maximos, (std::array<float, 4> { 4.8f, 0, 0, 0 })) << l.what;
        EXPECT_EQ(datos.minimos, (std::array<float, 4> { 3.2f, 0, 0, 0 })) << l.what;
        EXPECT_EQ(datos.falsosPositivosPinza, (std::array<int, 4> { 1, 0, 0, 0 })) << l.what;
    }
}

// At 100 pixels per inch the centimetre of areas is 100 x 0.393701 = 39.3701 pixels.
TEST(TouchRoles, ThreeFingertipsRestWhileTheClinicianPressesNext)
{
    RolesRun run("Extension", 100);
    run.count("siguiente");
    float const cm = 39.3701f;
    // A triangle of base 4 cm and height 4 cm: 8 cm².
    run.down(0, Vec2 { 2, 2 } * cm);
    run.down(1, Vec2 { 6, 2 } * cm);
    run.down(2, Vec2 { 4, 6 } * cm);
    run.frames(1);
    run.press("siguiente");
    EXPECT_EQ(run.presses["siguiente"], 1);
    EXPECT_EQ(run.component<CalculoArea>("Main Camera").tapCount, 3);
    EXPECT_EQ(run.datos().areaMaxima, 8.0f);
    EXPECT_EQ(run.datos().areaMinima, 8.0f);
}

// Four fingertips land together and the little finger lands on Next 3 frames (0.05 s)
// later, at (35, 4) cm; in centimetres of areas (39.3701 px at 100 pixels per inch) the
// hand is (28,4) (31,1) (33,8) (29,8) and that point. Its tour from the first fingertip
// is (28,4) (29,8) (33,8) (35,4) (31,1): the shoelace sum 108 - 32 - 148 - 89 + 96 = -65,
// so 32.5 cm2. The four alone span (28,4) (29,8) (33,8) (31,1), 21.5 cm2, before the
// hand has landed.
TEST(TouchRoles, ASpreadHandWithItsLittleFingerOnNextIsMeasuredWholeAndStays)
{
    RolesRun run("Extension", 100);
    run.count("siguiente");
    float const cm = 39.3701f;
    Vec2 const little = Vec2 { 35, 4 } * cm;
    ASSERT_EQ(
        run.engine().pressTargetAt(run.engine().screenToCanvas(little)), &run.component<Button>("siguiente"));
    run.down(0, Vec2 { 28, 4 } * cm);
    run.down(1, Vec2 { 31, 1 } * cm);
    run.down(2, Vec2 { 33, 8 } * cm);
    run.down(3, Vec2 { 29, 8 } * cm);
    run.frames(3);
    EXPECT_EQ(run.datos().areaMaxima, 21.5f);
    run.down(4, little);
    run.frames(30);
    EXPECT_EQ(run.component<CalculoArea>("Main Camera").tapCount, 5);
    for (int f = 0; f < 5; ++f)
        run.up(f);
    run.frames(60);
    EXPECT_EQ(run.presses["siguiente"], 0);
    EXPECT_EQ(run.engine().sceneName(), "Extension");
    EXPECT_EQ(run.datos().areaMaxima, 32.5f);
    EXPECT_EQ(run.datos().areaMinima, 32.5f);
}
