/*
 * Leaves a half-finished coordination test in different ways and checks that nothing of it is
 * stored. SessionRun creates the patient and the session, starts the test, presses four buttons
 * and opens the pause window, so the tests begin with that window open. They then press one of its
 * controls or close it, and compare the shared data, the scene and the stored rows.
 */
#include "core/EstadoJuego.h"
#include "exercises/ExerciseRun.h"
#include "exercises/purdue/TestPurdue.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A coordination test in a stored session, as the sequencer starts it: the pending
// record exists and the test is half-way through when the clinician leaves it.
struct SessionRun : Testing::ExerciseRun {
    int session { -1 };

    SessionRun()
        : ExerciseRun("S1login")
    {
        auto* estado = EstadoJuego::estadoJuego;
        Usuario patient(-1, "Ana Ruiz", 2, "", "", "01/02/1960");
        patient.CrearUserBBDD(*estado->acceso);
        patient.setListaIDJuegos({ 5 });
        patient.setBrazo("0");
        session = patient.CrearSesion(*estado->acceso);
        patient.setListaJuegos({ Ejercicio(5, session) });
        estado->setUsuario(patient);
        engine().sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>().ActualizarEjercicios();
        datos().LastTask = Ejercicio(0, 0);

        // The session and its pending record must exist before this load, as they would in a real
        // session.
        engine().loadSceneNow("PurduePegboardTest");
        loadedAt = engine().frameCount();
        runTo(260);
        for (int i : { 0, 1, 2, 9 })
            tap(centreOf("botones[" + std::to_string(i) + "]"));
        // Makes sure the four taps were counted, so that a zero after leaving means the data was
        // dropped and not that there was none.
        EXPECT_EQ(datos().contadorBotonesTiempoMaximo, 4);
        key(Key::Escape);
        frames(1);
    }
    size_t storedRows() { return EstadoJuego::estadoJuego->acceso->selectEjercicio(session).size(); }
};

} // namespace

TEST(LeavingMidRun, RepeatingFromThePauseWindowStartsOverWithNothingStored)
{
    SessionRun run;
    run.press("RepetirEjercicio");
    run.frames(30);
    ASSERT_EQ(run.engine().sceneName(), "S4inicio_5");
    auto& datos = run.datos();
    EXPECT_EQ(datos.contadorBotonesTiempoMaximo, 0);
    EXPECT_TRUE(datos.tiempoToquesPurdue.empty());
    EXPECT_EQ(datos.repetitions[0], 0);
    EXPECT_TRUE(datos.LastTask) << "a fresh pending record for the run to come";
    EXPECT_EQ(run.storedRows(), 0u);
}

TEST(LeavingMidRun, GoingHomeFromThePauseWindowDropsTheRun)
{
    SessionRun run;
    run.press("Home");
    run.frames(30);
    ASSERT_EQ(run.engine().sceneName(), "S1login");
    run.frames(2);
    // The object that holds the collected values goes as well, so nothing can carry over to the
    // next patient.
    EXPECT_EQ(run.engine().find("Datos"), nullptr);
    EXPECT_EQ(run.storedRows(), 0u);
}

TEST(LeavingMidRun, NoWayToTheHubIsOfferedBeforeTheTestEnds)
{
    SessionRun run;
    // Only the end of the test shows the button that takes the run to the hub.
    EXPECT_FALSE(run.shown("botonSiguiente"));
    // A second Escape closes the window the constructor opened, so the button is looked for both
    // during the pause and after it.
    run.key(Key::Escape);
    run.frames(1);
    EXPECT_FALSE(run.shown("botonSiguiente"));
    EXPECT_FALSE(run.shown("VentanaPAusa"));
}
