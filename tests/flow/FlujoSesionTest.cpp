/*
 * Drives whole sessions through the hub and checks what is stored, which scene comes up, and when
 * a session counts as finished. A run is measured into the collector (datos), stays pending in
 * LastTask until the clinician accepts or declines it on the hub, and is stored by the sequencer
 * (control) when accepted. The navigation (nav) moves between exercises and to the results, in
 * part after a delay that the tests must wait out. Ending a session writes its file if something
 * was saved and closes the sequencer until the exercises are updated for the next session.
 */
#include "platform/services/Log.h"
#include "platform/ui/ClickSound.h"
#include "support/SesionDePrueba.h"

#include <filesystem>

using Platform::Log;

namespace {

// Counts by the prefix of the file name, since other files may lie in the same folder: rfind with
// position 0 can match only at the very start.
int ficherosDeSesion(Testing::TempDir const& dir)
{
    int n = 0;
    for (auto const& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("Dudodation_", 0) == 0)
            ++n;
    }
    return n;
}

bool hayFicheroDeSesion(Testing::TempDir const& dir)
{
    return ficherosDeSesion(dir) > 0;
}

} // namespace

// The course of a session as the clinician drives it: start, accept, repeat, decline,
// move on, skip, and move on after the last exercise.
TEST(FlujoSesion, ASessionOfExercisesZeroThreeAndFiveGoesThroughTheHub)
{
    // juegoActual below is a position in this list, not an exercise id: positions 0, 1 and 2 stand
    // for exercises 0, 3 and 5.
    Testing::SesionDePrueba s({ 0, 3, 5 });
    s.irAlHub();
    EXPECT_EQ(s.texto("title"), "Tapping");
    EXPECT_EQ(s.texto("media[0][0]"), "-");
    EXPECT_EQ(s.texto("media[0][1]"), "0");
    EXPECT_FALSE(s.pulsable("sceneButtons[2]")) << "nothing to move on from yet";
    EXPECT_EQ(s.texto("t_text[7]"), "Start");

    s.repeticion([](DatosQueGuardar& d) {
        EXPECT_EQ(d.repetitions, (std::array<int, 5> {})) << "repeating clears the counts";
        d.numToques = 40;
        d.repetitions[0] = 1;
        d.tiempoReaccion = 0.5f;
        d.tiempoToques = { 0.25f };
    });
    // Back on the hub the run is pending: its values stand in the last-run panel in place of the
    // chart, and no new run can start until it is accepted or declined.
    EXPECT_TRUE(s.visible("LastRepParent"));
    EXPECT_FALSE(s.visible("chart"));
    EXPECT_EQ(s.texto("ultima[0][0]"), "40");
    EXPECT_FALSE(s.pulsable("sceneButtons[1]"));
    s.pulsar("Accept");
    // Accepting moves the run into the averages, here the mean of one value, and the count beside
    // it goes from 0 to 1.
    EXPECT_EQ(s.texto("media[0][0]"), "40.0");
    EXPECT_EQ(s.texto("media[0][1]"), "1");
    EXPECT_EQ(s.texto("t_text[7]"), "Repeat");
    EXPECT_TRUE(s.pulsable("sceneButtons[2]"));
    EXPECT_FALSE(s.visible("LastRepParent"));
    EXPECT_FALSE(s.datos().LastTask);

    s.repeticion([](DatosQueGuardar& d) {
        d.numToques = 10;
        d.repetitions[0] = 1;
    });
    EXPECT_EQ(s.texto("ultima[0][0]"), "10");
    s.pulsar("Decline");
    // Had the declined 10 been stored, the mean would read (40 + 10) / 2 = 25.0.
    EXPECT_EQ(s.texto("media[0][0]"), "40.0") << "a declined run is not stored";
    ASSERT_EQ(s.guardadas(0).size(), 1u);
    // Touches, repetitions, reaction time and then the list of touch times, all from the accepted
    // run.
    EXPECT_EQ(s.guardadas(0)[0].stringResultados, "40;1;0.5;0.25;");

    s.pulsar("sceneButtons[2]"); // move on, at once
    EXPECT_EQ(s.control().juegoActual, 1);
    EXPECT_EQ(s.texto("title"), "Flexion-extension");
    s.pulsar("sceneButtons[3]"); // skip
    EXPECT_EQ(s.control().juegoActual, 2);
    EXPECT_EQ(s.texto("title"), "Eye-hand coordination");

    s.repeticion([](DatosQueGuardar& d) {
        d.tiempoTodosPulsados = 12.5f;
        d.contadorBotonesTiempoMaximo = 32;
        d.repetitions[0] = 1;
    });
    s.pulsar("Accept");
    EXPECT_EQ(s.texto("media[0][0]"), "12.50");
    EXPECT_EQ(s.texto("media[0][1]"), "32.0");
    EXPECT_TRUE(s.finalizada()) << "finished at its first stored run, so that a crash leaves it reachable";

    s.pulsar("sceneButtons[2]"); // after the last exercise the session ends
    EXPECT_EQ(s.control().juegoActual, 2) << "the sequencer stays on the last exercise";
    EXPECT_TRUE(s.control().sessionEnded());
    EXPECT_EQ(s.engine().sceneName(), "S9resultados");
    EXPECT_TRUE(s.finalizada());
    // Exercise 3 was skipped, so it leaves no row, while exercise 5 has its one accepted run.
    EXPECT_TRUE(s.guardadas(3).empty());
    EXPECT_EQ(s.guardadas(5).size(), 1u);
    EXPECT_TRUE(hayFicheroDeSesion(s.dir)) << "Next after the last exercise writes the file too";
}

// Finishing depends on a stored run and not on how far the clinician got. Both ways past the last
// exercise are tried, moving on and skipping.
TEST(FlujoSesion, TheSessionIsFinishedOnlyWhenSomethingWasSaved)
{
    for (bool guardar : { false, true }) {
        SCOPED_TRACE(guardar ? "a run accepted" : "nothing accepted");
        Testing::SesionDePrueba s({ 3 });
        s.irAlHub();
        if (guardar) {
            s.datos().repetitions[0] = 1;
            ASSERT_TRUE(s.control().SaveGame());
        }
        // The list has one exercise, so moving on ends the session and the position stays at 0.
        s.nav().Next();
        EXPECT_EQ(s.control().juegoActual, 0);
        EXPECT_EQ(s.finalizada(), guardar);
        EXPECT_EQ(s.control().algoGuardado, guardar);
    }
    Testing::SesionDePrueba s({ 0, 1 });
    s.irAlHub();
    s.nav().SaltarEjercicio();
    s.frames(1);
    s.nav().SaltarEjercicio();
    EXPECT_FALSE(s.finalizada()) << "skipping everything finishes nothing";
}

TEST(FlujoSesion, LeavingForTheResultsWritesTheFileOnlyWhenSomethingWasSaved)
{
    {
        Testing::SesionDePrueba s({ 1, 2 });
        s.irAlHub();
        // Leaving through the sequencer takes effect at once; the second half of the test goes
        // through the navigation and has to wait for its delay.
        s.control().IrResultados();
        EXPECT_FALSE(hayFicheroDeSesion(s.dir));
        // An empty path is what the database returns for a session without a file.
        EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), "");
        EXPECT_FALSE(s.finalizada());
    }
    Testing::SesionDePrueba s({ 1, 2 });
    s.irAlHub();
    s.datos().toquesDedos = { 3, 3, 3, 3, 3 };
    s.datos().repetitions = { 1, 1, 1, 1, 1 };
    ASSERT_TRUE(s.control().SaveGame());
    s.nav().IrAResultado();
    s.trasLaEspera();
    EXPECT_TRUE(hayFicheroDeSesion(s.dir));
    EXPECT_NE(s.estado().acceso->selectPath(s.idSesion()), "");
    EXPECT_TRUE(s.finalizada());
}

// The results screen leads back to the patient list, and from there to a new session
// without the start screen: what was saved in the first session says nothing about the
// second.
TEST(FlujoSesion, ASecondSessionWithNothingSavedIsNotFinishedByTheFirstOnesRuns)
{
    Testing::SesionDePrueba s({ 0 });
    s.irAlHub();
    s.datos().numToques = 8;
    s.datos().repetitions[0] = 1;
    ASSERT_TRUE(s.control().SaveGame());
    s.nav().IrAResultado();
    s.trasLaEspera();
    ASSERT_EQ(ficherosDeSesion(s.dir), 1);
    // Kept to prove later that a new session was really made; otherwise the checks at the end
    // would look at the first one again.
    int const primera = s.idSesion();

    // What the exercise selection does for the next session.
    Platform::Clock::setFixed(Platform::Clock::LocalDateTime { 2021, 3, 5, 14, 12, 0 });
    auto& paciente = s.estado().usuarioActual;
    // The order matters: creating the session sets the new idSesion, and the exercise list built
    // next carries that id. A negative result means that no session was created.
    ASSERT_GE(paciente.CrearSesion(*s.estado().acceso), 0);
    paciente.setListaJuegos({ Ejercicio(0, paciente.idSesion) });
    // Opens the sequencer for the new list and must forget that something was saved before. If it
    // did not, the second session would be marked finished on the strength of the first one's run.
    s.control().ActualizarEjercicios();
    s.irAlHub();
    s.nav().IrAResultado();
    s.trasLaEspera();
    EXPECT_NE(s.idSesion(), primera);
    EXPECT_FALSE(s.finalizada()) << "an empty session is listed as finished";
    EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), "");
    EXPECT_EQ(ficherosDeSesion(s.dir), 1) << "a session file of nothing was written";
}

// The session file is what the clinician shares: a run declined on the hub was
// discarded and must not stand in it for the session's results.
TEST(FlujoSesion, TheSessionFileHoldsTheLastAcceptedRunNotADeclinedOne)
{
    // The two runs share no value, 8 touches and 0.5 s against 3 touches and 2.5 s. As the
    // declined run is measured last, a file made from the latest measurement instead of the stored
    // row would be noticed.
    Testing::SesionDePrueba s({ 0, 5 });
    s.irAlHub();
    s.repeticion([](DatosQueGuardar& d) {
        d.numToques = 8;
        d.repetitions[0] = 1;
        d.tiempoToques = { 0.5f };
    });
    s.pulsar("Accept");
    s.repeticion([](DatosQueGuardar& d) {
        d.numToques = 3;
        d.repetitions[0] = 1;
        d.tiempoToques = { 2.5f };
    });
    s.pulsar("Decline");
    s.nav().IrAResultado();
    s.trasLaEspera();
    auto path = s.estado().acceso->selectPath(s.idSesion());
    ASSERT_NE(path, "");
    auto texto = Testing::readFile(path);
    // The semicolon before the 8 and the line break after it pin the whole cell, so 18 or 80 would
    // not match.
    EXPECT_NE(texto.find("Number of touches (n);8\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Time of touches (s);0.5;\n"), std::string::npos);
}

// Nor may a run the clinician deleted on the hub.
TEST(FlujoSesion, TheSessionFileHoldsNoRunDeletedOnTheHub)
{
    Testing::SesionDePrueba s({ 0, 5 });
    s.irAlHub();
    s.repeticion([](DatosQueGuardar& d) {
        d.numToques = 8;
        d.repetitions[0] = 1;
    });
    s.pulsar("Accept");
    s.nav().Next();
    s.trasLaEspera();
    s.repeticion([](DatosQueGuardar& d) {
        d.tiempoTodosPulsados = 7.5f;
        d.contadorBotonesTiempoMaximo = 32;
        d.repetitions[0] = 1;
    });
    s.pulsar("Accept");
    // Deleting takes two presses, first the hub's button and then DeleteData. The assertion after
    // them makes sure the row is gone before the file is written.
    s.pulsar("sceneButtons[4]");
    s.pulsar("DeleteData");
    ASSERT_TRUE(s.guardadas(5).empty());
    s.nav().IrAResultado();
    s.trasLaEspera();
    auto path = s.estado().acceso->selectPath(s.idSesion());
    ASSERT_NE(path, "");
    auto texto = Testing::readFile(path);
    EXPECT_EQ(texto.find("7.5"), std::string::npos) << texto;
    // The label runs straight into the line break, which means an empty cell; the tapping run
    // accepted earlier must still be in the file.
    EXPECT_NE(texto.find("Time to press all the points (s);\n"), std::string::npos) << "no run stored";
    EXPECT_NE(texto.find("Number of touches (n);8\n"), std::string::npos);
}

// The drawing test's pause offers the session results in the middle of a run; the run
// left behind must not turn up as a repetition to accept in the next session.
TEST(FlujoSesion, ARunLeftForTheResultsIsNotPendingInTheNextSession)
{
    Testing::SesionDePrueba s({ 4 });
    s.irAlHub();
    s.pulsar("sceneButtons[1]");
    s.trasLaEspera();
    ASSERT_EQ(s.engine().sceneName(), "S4inicio_4");
    // The pending record exists as soon as the run's start scene is up, before anything has been
    // measured. That is why leaving from here has to clear it.
    ASSERT_TRUE(s.datos().LastTask.has_value());
    s.nav().IrAResultado();
    s.trasLaEspera();
    ASSERT_EQ(s.engine().sceneName(), "S9resultados");

    auto& paciente = s.estado().usuarioActual;
    ASSERT_GE(paciente.CrearSesion(*s.estado().acceso), 0);
    paciente.setListaJuegos({ Ejercicio(4, paciente.idSesion) });
    s.control().ActualizarEjercicios();
    s.irAlHub();
    EXPECT_FALSE(s.datos().LastTask.has_value());
    EXPECT_FALSE(s.visible("LastRepParent")) << "a run nobody measured is offered for acceptance";
    // With nothing waiting for a decision, the start button is free again.
    EXPECT_TRUE(s.pulsable("sceneButtons[1]"));
}

// Once the session has ended the results screen takes over; should the hub show again
// (or a press still reach it), nothing may add to the ended session.
TEST(FlujoSesion, ASessionTheClinicianHasEndedTakesNoFurtherRun)
{
    // The three ways to end a session: the Finish button from the first exercise, or moving on or
    // skipping when already on the last one.
    enum class Fin { Finish, NextAfterLast, SkipAfterLast };
    for (auto fin : { Fin::Finish, Fin::NextAfterLast, Fin::SkipAfterLast }) {
        SCOPED_TRACE(static_cast<int>(fin));
        Testing::SesionDePrueba s({ 0, 1 });
        s.irAlHub();
        s.repeticion([](DatosQueGuardar& d) {
            d.numToques = 40;
            d.repetitions[0] = 1;
        });
        s.pulsar("Accept");
        if (fin == Fin::Finish) {
            s.pulsar("sceneButtons[0]");
            s.trasLaEspera();
        } else {
            // The first press goes from position 0 to 1, the last one in this list; the next step
            // then runs past the end. Finish never moves, hence the expected positions 0 and 1.
            s.pulsar("sceneButtons[2]");
            if (fin == Fin::NextAfterLast)
                s.nav().Next();
            else
                s.pulsar("sceneButtons[3]");
        }
        s.frames(1);
        EXPECT_EQ(s.engine().sceneName(), "S9resultados");
        ASSERT_TRUE(s.control().sessionEnded());
        EXPECT_EQ(s.control().juegoActual, fin == Fin::Finish ? 0 : 1);
        EXPECT_TRUE(s.finalizada());
        int ficheros = ficherosDeSesion(s.dir);
        // File count and path are remembered here and compared after the second Finish at the end.
        std::string ruta = s.estado().acceso->selectPath(s.idSesion());
        EXPECT_EQ(ficheros, 1) << "every way of ending the session writes its file";

        s.irAlHub();
        // Start, move on and skip are disabled; reached anyway, no run starts and the
        // position holds.
        for (auto const* boton : { "sceneButtons[1]", "sceneButtons[2]", "sceneButtons[3]" })
            EXPECT_FALSE(s.pulsable(boton)) << boton;
        Log::beginCapture();
        // These calls bypass the disabled buttons, so the navigation and the sequencer themselves
        // must refuse to start a run or change position.
        s.nav().RepetirEjercicio();
        s.nav().Repitiendo();
        s.nav().Next();
        s.control().SaltarEjercicio();
        s.trasLaEspera();
        EXPECT_EQ(s.engine().sceneName(), "S9resultados") << "moving on leads to the results again";
        EXPECT_FALSE(s.datos().LastTask) << "no pending record in an ended session";
        EXPECT_EQ(s.control().juegoActual, fin == Fin::Finish ? 0 : 1);

        // A run that reaches the sequencer anyway is not stored, and a second Finish
        // writes no second file and keeps the session's path.
        s.datos().numToques = 12;
        s.datos().repetitions[0] = 1;
        // Refused because the session has ended, although the collector holds a complete run; the
        // row count stays at the one accepted earlier.
        EXPECT_FALSE(s.control().SaveGame());
        EXPECT_EQ(s.guardadas(0).size(), 1u);
        s.irAlHub();
        s.pulsar("sceneButtons[0]");
        s.trasLaEspera();
        EXPECT_EQ(ficherosDeSesion(s.dir), ficheros);
        EXPECT_EQ(s.estado().acceso->selectPath(s.idSesion()), ruta);
        EXPECT_EQ(s.engine().sceneName(), "S9resultados") << "the way to the results stays open";

        // The next session is open again.
        s.control().ActualizarEjercicios();
        EXPECT_FALSE(s.control().sessionEnded());
    }
}

TEST(FlujoSesion, RepeatingWaitsForTheDelayAndLeavesAPendingRecordForTheStartScene)
{
    Testing::SesionDePrueba s({ 4 });
    s.irAlHub();
    // escena is the graphomotor figure in progress. Repeating keeps it at 2, but at 3, the last of
    // the four figures, it goes back to 0, as the end of this test shows.
    s.estado().escena = 2;
    // Ids 4 and 9 differ from those of the blank record expected later, so the old record cannot
    // be taken for the new one.
    s.datos().LastTask = Ejercicio(4, 9);
    s.nav().RepetirEjercicio();
    EXPECT_FALSE(s.datos().LastTask) << "cleared at once";
    EXPECT_EQ(s.estado().escena, 2) << "only the last figure starts over";
    // The delay is 0.3 s x 60 Hz = 18 frames: after 17 the hub is still shown, and the next frame
    // loads the start scene.
    s.frames(17);
    EXPECT_EQ(s.engine().sceneName(), "S5ResultadosEntreEjercicios");
    s.frames(1); // 0.3 s at 60 Hz
    EXPECT_EQ(s.engine().sceneName(), "S4inicio_4");
    ASSERT_TRUE(s.datos().LastTask);
    // The record made for the new run is a placeholder with both ids 0; what matters is that it
    // exists, since that makes the hub offer the run.
    EXPECT_EQ(s.datos().LastTask->idEjercicio, 0);
    EXPECT_EQ(s.datos().LastTask->idSesion, 0);

    s.estado().escena = 3;
    s.nav().RepetirEjercicio();
    EXPECT_EQ(s.estado().escena, 0);
}

TEST(FlujoSesion, ScenesOtherThanTheHubAndTheGraphomotorOnesEmptyTheCollector)
{
    // Kept on loading are the hub and the scenes numbered 17 and 18. DibujarTres, number 19, also
    // belongs to the drawing test but empties the collector.
    EXPECT_TRUE(DatosQueGuardar::conservaAlCargar(21, "S5ResultadosEntreEjercicios"));
    EXPECT_TRUE(DatosQueGuardar::conservaAlCargar(17, "GrafoTest"));
    EXPECT_TRUE(DatosQueGuardar::conservaAlCargar(18, "DibujarS"));
    EXPECT_FALSE(DatosQueGuardar::conservaAlCargar(19, "DibujarTres"));
    EXPECT_FALSE(DatosQueGuardar::conservaAlCargar(5, "S4inicio_0"));

    Testing::SesionDePrueba s({ 0 });
    auto const& lista = s.engine().sceneList();
    // The numbers above are written by hand, so this checks that the scene list really has these
    // names at 17 and 18. Reordering the scenes would break the rule without this check.
    EXPECT_EQ(lista.at(17), "GrafoTest");
    EXPECT_EQ(lista.at(18), "DibujarS");

    s.datos().numToques = 7;
    s.datos().pathGrafo[1] = "/d/3.png";
    s.datos().LastTask = Ejercicio(0, 0);
    // Loading the hub must keep the run just measured, or there would be nothing to show or
    // accept; a start scene begins a new run and clears numbers and paths alike.
    s.irAlHub();
    EXPECT_EQ(s.datos().numToques, 7);
    s.engine().loadSceneNow("S4inicio_0");
    EXPECT_EQ(s.datos().numToques, 0);
    EXPECT_EQ(s.datos().pathGrafo[1], "");
    EXPECT_TRUE(s.datos().LastTask) << "the pending record outlives the reset";
}

TEST(FlujoSesion, ASecondSequencerOrCollectorRemovesItself)
{
    Testing::SesionDePrueba s({ 0 });
    // The addresses and the value 5 identify the first pair, so the test can tell which copy
    // survived and not merely that one did.
    auto* control = &s.control();
    auto* datos = &s.datos();
    datos->numToques = 5;
    // The holding scene built again, as a reload of the exercise selection would.
    s.engine().sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
    s.engine().sceneRoot().addChild("Datos").add<DatosQueGuardar>();
    // The extra copies are gone after one frame.
    s.frames(1);
    int controles = 0, colectores = 0;
    // Both roots are searched, because a copy could hang under the current scene or under the
    // objects that outlive scene changes.
    for (auto* root : { &s.engine().sceneRoot(), &s.engine().persistentRoot() }) {
        for (auto const& o : root->children()) {
            controles += o->get<ControlEjercicios>() ? 1 : 0;
            colectores += o->get<DatosQueGuardar>() ? 1 : 0;
        }
    }
    EXPECT_EQ(controles, 1);
    EXPECT_EQ(colectores, 1);
    EXPECT_EQ(&s.control(), control);
    // The shared pointer must still lead to the first sequencer: a copy that registered itself
    // before going away would leave it dangling.
    EXPECT_EQ(ControlEjercicios::controlEjercicios, control);
    EXPECT_EQ(s.datos().numToques, 5);
}

TEST(FlujoSesion, SavingWhatCannotBeStoredIsLoggedAndStoresNothing)
{
    Testing::SesionDePrueba s({ 0 });
    // Position 1 now holds exercise 7, which has no results layout, so saving there fails in the
    // text building. Positions 2 and -1 fail earlier, as they lie outside the list of two.
    s.estado().usuarioActual.listaJuegos.emplace_back(7, s.idSesion());
    Log::beginCapture();
    EXPECT_FALSE(s.datos().Guardar(1));
    EXPECT_TRUE(Log::contains("there is no results layout for exercise"));
    EXPECT_FALSE(s.datos().Guardar(2));
    EXPECT_FALSE(s.datos().Guardar(-1));
    EXPECT_TRUE(Log::contains("no exercise at position 2"));
    EXPECT_TRUE(s.estado().acceso->selectEjercicio(s.idSesion()).empty());

    // The same failure through the sequencer: algoGuardado must stay false, or a session with
    // nothing stored would later count as finished.
    s.control().juegoActual = 1;
    EXPECT_FALSE(s.control().SaveGame());
    EXPECT_FALSE(s.control().algoGuardado);
}

TEST(FlujoSesion, SavingTheSameExerciseTwiceStoresTwoRows)
{
    // A second save adds a row instead of replacing the first, which is what lets the hub average
    // several runs. The list entry in memory keeps the latest text alone.
    Testing::SesionDePrueba s({ 3 });
    s.datos().areaMaxima = 10;
    ASSERT_TRUE(s.control().SaveGame());
    s.datos().areaMaxima = 12.5f;
    ASSERT_TRUE(s.control().SaveGame());
    auto filas = s.guardadas(3);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].stringResultados, "0;10;0;0;");
    EXPECT_EQ(filas[1].stringResultados, "0;12.5;0;0;");
    EXPECT_EQ(s.estado().usuarioActual.listaJuegos[0].stringResultados, "0;12.5;0;0;");
}

TEST(FlujoSesion, SkippingAndMovingOnActAtOnceWithoutAClick)
{
    Testing::SesionDePrueba s({ 0, 1, 2 });
    s.irAlHub();
    // Leftovers of the previous exercise: moving on must clear both the counts and the pending
    // record, or they would be taken for results of the next one.
    s.datos().repetitions = { 3, 0, 0, 0, 0 };
    s.datos().LastTask = Ejercicio(0, 0);
    s.nav().Next();
    EXPECT_EQ(s.control().juegoActual, 1);
    EXPECT_EQ(s.datos().repetitions, (std::array<int, 5> {}));
    EXPECT_FALSE(s.datos().LastTask);
    // The sequencer's position changes within the call, while the hub itself is loaded on the
    // following frame.
    s.frames(1);
    EXPECT_EQ(s.engine().sceneName(), "S5ResultadosEntreEjercicios");
    s.nav().SaltarEjercicio();
    EXPECT_EQ(s.control().juegoActual, 2);
    auto* clicks = s.engine().find("Music")->get<Platform::ClickSound>();
    // Moving on and skipping make no sound; going to the results does, which raises the count to
    // 1.
    EXPECT_EQ(clicks->plays(), 0);
    s.nav().IrAResultado();
    EXPECT_EQ(clicks->plays(), 1);
}

// The end card offers next and repeat side by side; a second press while the first one's
// delay runs must not undo it, or the run just measured reaches the hub no longer pending
// and is lost.
TEST(FlujoSesion, APressWithinTheNavigationDelayDoesNotUndoTheFirst)
{
    Testing::SesionDePrueba s({ 0 });
    // The test scene is loaded directly, without the start button that would leave a pending
    // record, so the record is put there by hand.
    s.datos().LastTask = Ejercicio(0, 0);
    s.engine().loadSceneNow("Test_Tapping");
    // 820 frames at 60 Hz are about 13.7 s, enough for the run to end by itself without a tap and
    // for the end card to appear.
    s.frames(820);
    ASSERT_TRUE(s.visible("botonSiguiente"));
    s.pulsar("botonSiguiente");
    // Three frames are 0.05 s, well inside the 0.3 s delay, so the second press arrives while the
    // first is still waiting.
    s.frames(3);
    s.pulsar("botonRepetir");
    // Waited twice, so that a delay started by the second press would have run out as well and its
    // effect would show.
    s.trasLaEspera();
    s.trasLaEspera();
    EXPECT_EQ(s.engine().sceneName(), "S5ResultadosEntreEjercicios");
    EXPECT_TRUE(s.datos().LastTask);
    EXPECT_TRUE(s.visible("Accept")) << "the measured run is offered to accept";
    // The count of the finished run also survives: a repeat would have cleared it to 0.
    EXPECT_EQ(s.datos().repetitions[0], 1);
}
