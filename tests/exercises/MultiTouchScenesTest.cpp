/*
 * Drives three multi-touch exercise scenes with simulated fingers and keys, and checks their
 * labels, pause handling and tolerance of odd touches. The tests loop over one table of scenes and
 * build a fresh run for each case, so no touch or measurement carries over. A plain ExerciseRun
 * opens the scene alone. The test about leaving uses SessionRun, which first creates a user and a
 * session so that stored rows can be counted afterwards. Results are read from the collector that
 * run.datos() returns and from the EstadoJuego singleton.
 */
#include "core/EstadoJuego.h"
#include "exercises/ExerciseRun.h"
#include "exercises/ExerciseScene.h"
#include "exercises/extension/CalculoArea.h"
#include "exercises/fingers/BotonesEnLosDedos.h"
#include "exercises/pinch/Test.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Platform;
using Testing::ExerciseRun;

namespace {

// Ties a scene to the object that carries its ExerciseScene component and to the exercise number
// used for the session and for choosing the gesture.
struct SceneOf {
    char const* scene;
    char const* holder;
    int exercise;
};
SceneOf const scenes[] = {
    { "MovAnaliticos", "Main Camera", 1 },
    { "Pinza", "Test", 2 },
    { "Extension", "Main Camera", 3 },
};

// The result of get is dereferenced unchecked, so the holder named in the table must really carry
// an ExerciseScene.
ExerciseScene& sceneComponent(ExerciseRun& run, SceneOf const& s)
{
    return *run.object(s.holder).get<ExerciseScene>();
}

// The three scenes in a stored session, as the sequencer starts them: the pending
// record exists while the run is measured.
struct SessionRun : ExerciseRun {
    int session { -1 };

    explicit SessionRun(SceneOf const& s)
        : ExerciseRun("S1login")
    {
        // The density goes in before the exercise scene loads; the pinch scene measures nothing
        // without one.
        app.services().settings().setFloat("dpi", 160);
        auto* estado = EstadoJuego::estadoJuego;
        Usuario patient(-1, "Luis Vera", 1, "", "", "05/06/1955");
        patient.CrearUserBBDD(*estado->acceso);
        patient.setListaIDJuegos({ s.exercise });
        patient.setBrazo("1");
        // The id returned here links the Ejercicio below to the session, and storedRows looks up
        // the same id.
        session = patient.CrearSesion(*estado->acceso);
        patient.setListaJuegos({ Ejercicio(s.exercise, session) });
        estado->setUsuario(patient);
        engine().sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>().ActualizarEjercicios();
        datos().LastTask = Ejercicio(0, 0);
        engine().loadSceneNow(s.scene);
        // The base constructor opened S1login, so the frame origin moves to the load of the
        // exercise scene.
        loadedAt = engine().frameCount();
        frames(1);
    }
    size_t storedRows() { return EstadoJuego::estadoJuego->acceso->selectEjercicio(session).size(); }
};

} // namespace

// A part missing in one language would shift every later label of that language.
TEST(MultiTouchScenes, BothLanguagesFillEveryLabelTheScenesShow)
{
    for (int language : { 0, 1 }) {
        for (auto const& s : scenes) {
            ExerciseRun run(s.scene);
            auto* estado = EstadoJuego::estadoJuego;
            // The scene is already loaded when the language changes, so a frame runs before the
            // labels are read.
            estado->setLenguage(language);
            run.frames(1);
            // Exercises 2 and 3 share the sPinza entry and so expect the same 20 parts; exercise 1
            // has its own entry with 18.
            auto const& entry = s.exercise == 1 ? estado->sMovAnal : estado->sPinza;
            EXPECT_EQ(Text::split(entry, ';').size(), s.exercise == 1 ? 18u : 20u)
                << s.scene << " language " << language;
            auto& exercise = sceneComponent(run, s);
            // A slot of tTextos may be null in a scene that does not show that label; only the
            // filled slots are checked.
            for (size_t i = 0; i < exercise.tTextos.size(); ++i) {
                if (exercise.tTextos[i]) {
                    EXPECT_FALSE(exercise.tTextos[i]->text().empty())
                        << s.scene << " language " << language << " label " << i;
                }
            }
            // Not every scene has all of these buttons, so a name that is not found is skipped.
            for (auto const* name : { "botonesDedos[0]", "botonesDedos[3]", "botonSiguiente", "siguiente" }) {
                auto* o = run.engine().find(name);
                if (!o)
                    continue;
                EXPECT_FALSE(o->getInChildren<Label>()->text().empty())
                    << s.scene << " language " << language << " " << name;
            }
        }
    }
}

TEST(MultiTouchScenes, BackspaceDoesNothingInAnyPhase)
{
    for (auto const& s : scenes) {
        ExerciseRun run(s.scene);
        run.app.services().settings().setFloat("dpi", 160);
        run.frames(1);
        for (int f = 0; f < 3; ++f)
            run.down(f, { 600.f + 150 * f, 500 });
        run.frames(1);
        run.key(Key::Backspace);
        run.frames(1);
        EXPECT_FALSE(run.shown("VentanaPAusa")) << s.scene;
        EXPECT_EQ(run.engine().sceneName(), s.scene);
        EXPECT_TRUE(run.engine().measuring()) << s.scene << " draws every frame";
    }
}

TEST(MultiTouchScenes, LeavingAMeasurementThroughThePauseWindowStoresNothing)
{
    for (auto const& s : scenes) {
        for (auto const* way : { "Home", "RepetirEjercicio" }) {
            SessionRun run(s);
            auto& datos = run.datos();
            if (s.exercise == 2) {
                // A finger must be chosen before a pinch is measured. The leading :: is needed
                // because inside a TEST body plain Test means the googletest base class.
                run.component<::Test>("Test").dedosIdentificar(0);
                run.down(0, { 600, 300 });
                run.down(1, { 900, 700 });
                run.frames(1);
                // The points lie 500 pixels apart, so a maximum exists by now. Without this check
                // the zeros expected at the end would prove nothing.
                ASSERT_GT(datos.maximos[0], 0);
            } else if (s.exercise == 3) {
                // Four fingers on the corners of a 300 pixel square: x is 500 or 800 and y is 300
                // or 600.
                for (int f = 0; f < 4; ++f)
                    run.down(f, { 500.f + 300 * (f % 2), 300.f + 300 * (f / 2) });
                run.frames(1);
                ASSERT_GT(datos.areaMaxima, 0);
            } else {
                for (int f = 0; f < 5; ++f)
                    run.down(f, { 500.f + 120 * f, 500 });
                run.frames(5);
            }
            run.key(Key::Escape);
            run.frames(1);
            ASSERT_TRUE(run.shown("VentanaPAusa")) << s.scene;
            // All fingers lift before the button is pressed, so the press is the only touch.
            // Fingers that never landed in this scene get an up as well.
            for (int f = 0; f < 5; ++f)
                run.up(f);
            run.frames(2);
            run.press(way);
            run.frames(30);
            EXPECT_NE(run.engine().sceneName(), s.scene) << s.scene << " " << way;
            EXPECT_EQ(run.storedRows(), 0u) << s.scene << " " << way;
            // The collector may not exist after the scene change; if it does, it must not carry
            // the abandoned values into the next run.
            if (auto* left = run.engine().findComponent<DatosQueGuardar>("Datos")) {
                EXPECT_EQ(left->maximos[0], 0) << s.scene << " " << way;
                EXPECT_EQ(left->areaMaxima, 0) << s.scene << " " << way;
            }
        }
    }
}

TEST(MultiTouchScenes, TouchesOfOneFrameAndTouchesOutsideTheFrameAreHarmless)
{
    for (auto const& s : scenes) {
        ExerciseRun run(s.scene);
        run.app.services().settings().setFloat("dpi", 160);
        run.frames(1);
        // Finger 1 is chosen here, which is why maximos[1] is the entry checked below.
        if (s.exercise == 2)
            run.component<::Test>("Test").dedosIdentificar(1);
        // Five fingers that land and lift within one frame, some beyond the frame.
        std::vector<Vec2> const at { { -50, 500 }, { 700, -80 }, { 1700, 600 }, { 800, 1200 }, { 810, 540 } };
        // Every down is queued before the first up, so the five contacts overlap although no frame
        // runs between them.
        for (int f = 0; f < 5; ++f)
            run.down(f, at[f]);
        for (int f = 0; f < 5; ++f)
            run.up(f);
        run.frames(3);
        EXPECT_EQ(run.engine().input().touchCount(), 0) << s.scene;
        auto& datos = run.datos();
        EXPECT_TRUE(std::isfinite(datos.areaMaxima)) << s.scene;
        EXPECT_TRUE(std::isfinite(datos.maximos[1])) << s.scene;
        if (s.exercise == 3) {
            EXPECT_GT(datos.areaMaxima, 0) << "the frame they landed in is measured";
        }
    }
}
