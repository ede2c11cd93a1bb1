#include "support/SesionDePrueba.h"

#include <SQLiteCpp/Database.h>
#include <filesystem>

namespace {

int ficherosDeSesion(Testing::TempDir const& dir)
{
    int n = 0;
    for (auto const& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("Dudodation_", 0) == 0)
            ++n;
    }
    return n;
}

void aceptarUnaRepeticion(Testing::SesionDePrueba& s)
{
    s.repeticion([](DatosQueGuardar& d) {
        d.numToques = 20;
        d.repetitions[0] = 1;
    });
    s.pulsar("Accept");
}

} // namespace

// A press that has scheduled a move off the hub (finish, the way back, repeat) is not
// overtaken by a skip pressed during its delay: the clinician asked for the results, and
// on the last exercise the skip would end the session without its file.
TEST(SalidasDeSesion, ASkipWithinTheDelayOfAnotherMoveIsIgnored)
{
    struct Caso {
        char const* boton;
        char const* escena;
    };
    for (auto caso : { Caso { "sceneButtons[0]", "S9resultados" },
             Caso { "VolverAPacientes", "S2buscarUsuario" }, Caso { "sceneButtons[1]", "S4inicio_0" } }) {
        SCOPED_TRACE(caso.boton);
        Testing::SesionDePrueba s({ 0 });
        s.irAlHub();
        aceptarUnaRepeticion(s);
        s.pulsar(caso.boton);
        s.frames(3);
        s.pulsar("sceneButtons[3]");
        s.trasLaEspera();
        EXPECT_EQ(s.engine().sceneName(), caso.escena);
        // Ending the session by either way writes its file; starting a run does not end it.
        EXPECT_EQ(ficherosDeSesion(s.dir), caso.escena == std::string("S4inicio_0") ? 0 : 1);
    }
}

// Leaving the session by the way back to the patient list, or by a measuring scene's
// Home, is one more chance to mark a session whose first run could not mark it, and the
// last one in this run of the program: should it fail again, the clinician is told, as
// on leaving for the results.
TEST(SalidasDeSesion, LeavingMarksTheSessionFinishedOrSaysItCannot)
{
    struct Caso {
        bool arreglado;
        bool porHome;
    };
    for (auto caso :
        { Caso { true, false }, Caso { false, false }, Caso { true, true }, Caso { false, true } }) {
        SCOPED_TRACE(std::string(caso.arreglado ? "the database takes the mark now" : "the mark fails again")
            + (caso.porHome ? ", Home of the tapping test" : ", the hub's way back"));
        Testing::SesionDePrueba s({ 0, 3 });
        {
            SQLite::Database raw(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
            raw.exec("CREATE TRIGGER lleno BEFORE UPDATE OF finalizado ON Sesion BEGIN SELECT "
                     "RAISE(ABORT, 'database or disk is full'); END");
        }
        s.irAlHub();
        aceptarUnaRepeticion(s);
        ASSERT_FALSE(s.finalizada());
        if (caso.arreglado) {
            SQLite::Database raw(s.dir.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
            raw.exec("DROP TRIGGER lleno");
        }
        if (caso.porHome) {
            s.pulsar("sceneButtons[1]");
            s.trasLaEspera();
            s.engine().loadSceneNow("Test_Tapping");
            s.frames(820);
            s.pulsar("botonHome");
        } else {
            s.pulsar("VolverAPacientes");
        }
        s.trasLaEspera();
        ASSERT_EQ(s.engine().sceneName(), caso.porHome ? "S1login" : "S2buscarUsuario");
        EXPECT_EQ(s.finalizada(), caso.arreglado);
        bool aviso = s.visible("avisoDatos");
        EXPECT_EQ(aviso, !caso.arreglado);
        if (aviso) {
            EXPECT_NE(s.texto("avisoDatosTexto").find("could not be marked as finished"), std::string::npos);
        }
        EXPECT_EQ(s.guardadas(0).size(), 1u);
    }
}

// Skip acts at once and the next exercise's hub shows its skip button in the same place:
// a double tap would skip an exercise the clinician never meant to leave, with no way
// back to it in this session. A second skip within the navigation delay is the same press.
TEST(SalidasDeSesion, ADoubleTapOnSkipSkipsOneExercise)
{
    Testing::SesionDePrueba s({ 0, 1, 2 });
    s.irAlHub();
    s.pulsar("sceneButtons[3]");
    ASSERT_EQ(s.control().juegoActual, 1);
    s.frames(6);
    s.pulsar("sceneButtons[3]");
    s.frames(2);
    EXPECT_EQ(s.control().juegoActual, 1);
    EXPECT_EQ(s.texto("title"), "Analytic finger movements");
    s.trasLaEspera();
    s.pulsar("sceneButtons[3]");
    EXPECT_EQ(s.control().juegoActual, 2) << "a later skip is honoured";
}
