/*
 * Drives the exercise selection screen by scripted clicks and checks what it leaves in the Sesion
 * table, in the patient's state and in the shared ControlEjercicios. Seleccion walks from the
 * start screen to this one with a stored patient, so a test body begins with the exercise boxes on
 * view. The tests then press buttons through pasos and read the result from the widgets, the state
 * or the database file. The Gif test is apart: it needs no patient and runs on a bare engine.
 */
#include "screens/SseleccionarJuegos.h"

#include "PantallaFixture.h"
#include "flow/ControlEjercicios.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"
#include "screens/Gif.h"
#include "support/EngineFixture.h"

#include <SQLiteCpp/SQLiteCpp.h>

using namespace Platform;

namespace {

struct Seleccion : Pantalla {
    int ana { 0 };
    Seleccion()
    {
        ana = paciente("Ana");
        pasos("click @bSbuscarUsuario\nframes 2\nclick Ana\nclick @bSiguiente\nframes 2\nexpect scene "
              "S3seleccionarJuegos\n");
    }
    SseleccionarJuegos& pantalla() { return de<SseleccionarJuegos>("Canvas"); }
    // Each click flips a box, so an id given here must still be ticked; one that is already off
    // would be ticked again.
    void desmarcar(std::vector<int> const& ids)
    {
        for (int id : ids)
            pasos("click Juego" + std::to_string(id) + "\n");
    }
    // The session rows of the patient: exercise list, arm and finished flag.
    std::vector<std::string> sesiones()
    {
        // Reads the database file itself through a connection of its own, so the rows are what was
        // really stored and not what the program holds in memory.
        SQLite::Database base(data.file("dudodacionManos.db"));
        SQLite::Statement q(
            base, "select listaDeJuegos, brazo, finalizado from Sesion where idUser = ? order by idSesion");
        q.bind(1, ana);
        std::vector<std::string> filas;
        while (q.executeStep())
            filas.push_back(q.getColumn(0).getString() + " " + q.getColumn(1).getString() + " "
                + q.getColumn(2).getString());
        return filas;
    }
};

} // namespace

TEST(SseleccionarJuegos, ConfirmingStoresTheCheckedExercisesInIdOrderWithTheArmAndStartsAtTheFirst)
{
    struct Caso {
        std::vector<int> desmarcados;
        char const* brazo;
        char const* fila;
        std::vector<int> ids;
    };
    // The list is stored with a semicolon after each id, the last included. Unticking 3 and then 1
    // leaves "0;2;4;5;": the order is that of the ids, not of the clicks. bBrazo(1) is stored as D
    // and bBrazo(0) as I.
    Caso const casos[] = {
        { {}, "@bBrazo(1)", "0;1;2;3;4;5; D 0", { 0, 1, 2, 3, 4, 5 } },
        { { 3, 1 }, "@bBrazo(0)", "0;2;4;5; I 0", { 0, 2, 4, 5 } },
    };
    for (auto const& c : casos) {
        Seleccion s;
        s.desmarcar(c.desmarcados);
        // The first press of butSiguiente only moves on to the arm, where the button stays
        // disabled until an arm is chosen; the second press confirms the session.
        s.pasos(std::string("click butSiguiente\nexpect disabled butSiguiente\nexpect text Titulo \"Which "
                            "arm is assessed?\"\nclick ")
            + c.brazo + "\nexpect interactable butSiguiente\nclick butSiguiente\n");
        EXPECT_EQ(s.sesiones(), (std::vector<std::string> { c.fila }));
        auto const& lista = s.estado().usuarioActual.listaJuegos;
        ASSERT_EQ(lista.size(), c.ids.size());
        for (size_t i = 0; i < lista.size(); ++i) {
            EXPECT_EQ(lista[i].idEjercicio, c.ids[i]);
            EXPECT_EQ(lista[i].idSesion, s.estado().usuarioActual.idSesion);
        }
        auto* control = ControlEjercicios::controlEjercicios;
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->juegoActual, 0);
        EXPECT_EQ(control->getJuegoActual(), c.ids.front());
        // A second press while the navigation waits stores no second session.
        s.runner.runText("click butSiguiente\n", "steps");
        // The result of the press above is dropped on purpose: whether the click is accepted does
        // not matter, only that one row exists after the wait.
        s.pasos("wait 0.5\nexpect scene S5ResultadosEntreEjercicios\n");
        EXPECT_EQ(s.sesiones().size(), 1u);
    }
}

TEST(SseleccionarJuegos, NothingCheckedOrARefusedSessionStartsNothing)
{
    Seleccion s;
    s.desmarcar({ 0, 1, 2, 3, 4, 5 });
    s.pasos("click butSiguiente\nclick @bBrazo(1)\nclick butSiguiente\nwait 0.5\nexpect scene "
            "S3seleccionarJuegos\n"
            "expect visible avisoNinguno\n");
    EXPECT_TRUE(s.sesiones().empty());

    // The database refuses the session: nothing may be measured under a session that
    // does not exist, so the screen says so and stays.
    {
        // SQLiteCpp opens read-only unless told otherwise, and dropping a table needs write
        // access. The block closes this connection before the screen tries to store again.
        SQLite::Database base(s.data.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        base.exec("DROP TABLE Sesion");
    }
    // Going back and ticking every box rules out the empty selection as the reason for staying:
    // only the missing table can refuse the session now.
    s.pasos("click @bAtras\nclick checkAll\nclick butSiguiente\nclick @bBrazo(0)\nclick "
            "butSiguiente\n"
            "wait 0.5\nexpect scene S3seleccionarJuegos\nexpect visible avisoSesion\n");
    EXPECT_EQ(s.estado().usuarioActual.idSesion, -1);
    EXPECT_TRUE(s.estado().usuarioActual.listaJuegos.empty());

    // The same for a patient that was never stored.
    s.estado().usuarioActual.idUser = -1;
    // The notice is still up from the refusal before, so it is hidden first; seeing it afterwards
    // proves that this press raised it.
    s.objeto("avisoSesion").setActive(false);
    s.pasos("click butSiguiente\nwait 0.5\nexpect visible avisoSesion\nexpect scene S3seleccionarJuegos\n");
}

TEST(SseleccionarJuegos, CheckAllAndTheStepsDecideWhenNextWorks)
{
    Seleccion s;
    auto& pantalla = s.pantalla();
    // The boxes all start ticked, so the first click on checkAll clears them and the next one
    // ticks them again.
    s.pasos("click checkAll\nexpect disabled butSiguiente\n");
    EXPECT_EQ(pantalla.cbActivados, std::vector<bool>(6, false));
    EXPECT_FALSE(s.de<Toggle>("Juego4").isOn());
    s.pasos("click checkAll\nexpect interactable butSiguiente\n");
    EXPECT_EQ(pantalla.cbActivados, std::vector<bool>(6, true));
    // One ticked exercise is enough to go on.
    s.pasos("click checkAll\nclick Juego2\nexpect interactable butSiguiente\n");
    EXPECT_EQ(pantalla.cbActivados, (std::vector<bool> { false, false, true, false, false, false }));
    // "Check all" follows the boxes: ticked exactly while every one is.
    EXPECT_FALSE(s.de<Toggle>("checkAll").isOn());
    // From Juego2 alone, checkAll ticks all six; taking Juego3 out unticks checkAll but must leave
    // the other five as they are.
    s.pasos("click checkAll\nclick Juego3\n");
    EXPECT_FALSE(s.de<Toggle>("checkAll").isOn());
    s.pasos("click Juego3\n");
    EXPECT_TRUE(s.de<Toggle>("checkAll").isOn());
    // Leaves one exercise ticked, without which the step to the arm would stay closed.
    s.pasos("click checkAll\nclick Juego2\n");

    // To the arm and back, and to the arm again: the arm must be chosen anew.
    s.pasos(
        "click butSiguiente\nclick @bBrazo(1)\nexpect disabled @bBrazo(1)\nexpect interactable @bBrazo(0)\n"
        "click @bAtras\nexpect visible pFondoGris\nexpect text Titulo \"Choose the exercises of the "
        "session\"\n"
        "click butSiguiente\nexpect disabled butSiguiente\nexpect interactable @bBrazo(1)\n");
    // Pressed while the arm is being asked, Escape leaves for the start screen instead of going
    // back one step as bAtras does.
    s.pasos("key Escape\nframes 1\nexpect scene S1login\n");
}

TEST(SseleccionarJuegos, ThePreviewOfTheLastOpenedExerciseLoopsEveryHalfSecondUntilClosed)
{
    Seleccion s;
    // Keeps the file name only, so the checks do not depend on the assets folder.
    auto frame = [&] {
        auto const& path = s.de<Image>("imGif").path();
        return path.substr(path.rfind('/') + 1);
    };
    s.pasos("click @bInfoJuego(3)\nexpect visible pInfoJuego\nexpect text tNombreInfo Flexion-extension\n");
    EXPECT_EQ(frame(), "flexoextension_0.png");
    s.pasos("click CloseCoroutine\nclick @bInfoJuego(0)\n");
    std::vector<std::string> seen { frame() };
    // Four waits of half a second show pictures 1, 2 and 3 and then 0 again, which proves that the
    // loop wraps after the fourth picture.
    for (int i = 0; i < 4; ++i) {
        s.pasos("wait 0.5\n");
        seen.push_back(frame());
    }
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "tapping_0.png", "tapping_1.png", "tapping_2.png", "tapping_3.png", "tapping_0.png" }));
    s.pasos("expect contains tInfoJuego \"taps the screen\"\nclick CloseCoroutine\nexpect hidden "
            "pInfoJuego\nwait 1\n");
    // The second waited after closing would have moved a running preview two pictures on, to
    // tapping_2.png.
    EXPECT_EQ(frame(), "tapping_0.png") << "a closed preview stands still";
}

TEST(Gif, WithoutFramesItTurnsAtDurationDegreesPerSecond)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [](Object& root) {
        auto& o = root.addChild("spinner");
        o.add<Image>();
        o.add<Gif>().duration = 90;
    });
    f.engine->loadSceneNow("A");
    // At 90 degrees per second a frame turns 1.5 degrees, so 60 turning frames give 90 and 61 give
    // 91.5. The tolerance of 1.6 accepts one frame more or less.
    f.frames(61, 1.0 / 60);
    EXPECT_NEAR(f.engine->find("spinner")->get<Image>()->rotation(), 90, 1.6);
}

TEST(SseleccionarJuegos, TheGroupsPageIsLinkedOnlyOnceItsAddressIsSet)
{
    {
        Seleccion s;
        // The link is in the panel that an exercise's i button opens.
        EXPECT_FALSE(s.objeto("tTextos[11]").activeSelf()) << "no link to a placeholder page";
    }
    Seleccion s;
    // The address lands inside the link's attribute: what would end it is escaped.
    s.app.services().settings().setString("logoUrl", "https://grupo.example/a?b=1&c=\"2\"");
    // The screen was first built without an address, so it is loaded again to take up the new one.
    s.engine().loadSceneNow("S3seleccionarJuegos");
    s.engine().runFrames(2, 1.0 / 60);
    ASSERT_TRUE(s.objeto("tTextos[11]").activeSelf());
    auto const& texto = s.de<Label>("tTextos[11]").text();
    EXPECT_NE(texto.find("href=\"https://grupo.example/a?b=1&amp;c=&quot;2&quot;\""), std::string::npos)
        << texto;
    EXPECT_EQ(texto.find("example.org"), std::string::npos) << texto;
}
