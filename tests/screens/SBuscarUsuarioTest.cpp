/*
 * Runs the patient list scene, S2buscarUsuario, inside a whole application and checks which
 * patients it shows, how it colours the pick and which buttons it enables. Lista stores the
 * patients first and then opens the scene by a click, so the list meets them on opening. Each test
 * then acts through scenario steps, queued input, the components or the database, and reads the
 * result from the screen objects and from usuarioActual. Many effects land on a later frame, so
 * frames have to run between an act and its check. The picked patient lives in the game state,
 * outside the row buttons, which come and go with searches and scrolling.
 */
#include "screens/SBuscarUsuario.h"

#include "PantallaFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollList.h"
#include "screens/UserSelectButton.h"

#include <SQLiteCpp/Database.h>

using namespace Platform;

namespace {

struct Lista : Pantalla {
    explicit Lista(std::vector<std::string> const& nombres)
    {
        // The base is already built and has run its two frames here, so estado() and its database
        // can be used.
        for (auto const& n : nombres)
            paciente(n);
        // The assertion in pasos returns from pasos alone: a step that fails here marks the test
        // as failed, but the test's body still runs.
        pasos("click @bSbuscarUsuario\nframes 2\nexpect scene S2buscarUsuario\n");
    }

    // The names of the patient buttons, top to bottom.
    std::vector<std::string> mostrados()
    {
        std::vector<std::string> nombres;
        // Counts just the rows that exist as objects. With a long list that is the part near the
        // view, so tests of long lists ask the ScrollList for rowCount() instead. A row awaiting
        // destruction can still be among the children and is passed over, or a search would seem
        // to list old and new rows together.
        for (auto const& row : objeto("parentScroll").children()) {
            if (!row->pendingDestroy())
                nombres.push_back(row->getInChildren<Label>()->text());
        }
        return nombres;
    }

    // A row's button is found by its patient's name, which is also the name of its object.
    Color fondo(std::string const& nombre) { return de<Button>(nombre).color(); }
    Color texto(std::string const& nombre) { return objeto(nombre).getInChildren<Label>()->color(); }
};

// The pick has a magenta ground with white text; once there is a pick, the other rows have the
// pale ground with magenta text.
Color const magenta { 0.929f, 0.098f, 0.427f, 1 };
Color const blanco { 1, 1, 1, 1 };
Color const palido { 0.9f, 0.9f, 0.9f, 0.333f };

} // namespace

TEST(SBuscarUsuario, ListsByNameAsAReaderSortsAndSearchesWithoutRegardToCase)
{
    // Stored out of order, so the expected order has to come from the list. A search matches
    // anywhere in the name: "an" finds Ana, DANIEL (d-an-iel) and Juan (ju-an), but not Pedro.
    Lista s({ "Pedro", "Juan", "DANIEL", "Ana" });
    using Names = std::vector<std::string>;
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "DANIEL", "Juan", "Pedro" }));

    struct Caso {
        char const* busqueda;
        Names esperados;
    };
    Caso const casos[] = {
        { "an", { "Ana", "DANIEL", "Juan" } },
        { "AN", { "Ana", "DANIEL", "Juan" } },
        { "pedro", { "Pedro" } },
        { "", { "Ana", "DANIEL", "Juan", "Pedro" } },
        // Blanks alone search for nothing; the field lets go of them.
        { "   ", { "Ana", "DANIEL", "Juan", "Pedro" } },
        { "zz", {} },
    };
    // The order of the cases matters: "zz" comes last, and the checks after the loop rely on its
    // empty result still being on screen.
    for (auto const& c : casos) {
        s.de<InputField>("campoNombreTexto").setText(c.busqueda);
        s.engine().runFrames(1, 1.0 / 60);
        EXPECT_EQ(s.mostrados(), c.esperados) << "search \"" << c.busqueda << "\"";
    }
    EXPECT_EQ(s.de<InputField>("campoNombreTexto").text(), "zz");
    EXPECT_TRUE(s.visible("sinCoincidencias"));
    EXPECT_FALSE(s.visible("sinPacientes"));
    // No frame runs before the next two checks: the field is emptied and the notice hidden within
    // setText itself.
    s.de<InputField>("campoNombreTexto").setText("  ");
    EXPECT_EQ(s.de<InputField>("campoNombreTexto").text(), "");
    EXPECT_FALSE(s.visible("sinCoincidencias"));

    // Two keys within one frame search twice before the first search's buttons run;
    // they must still go.
    s.pasos("click campoNombreTexto\n");
    // These are Text events, so the Key value in them is not acted on; Escape as a key press would
    // leave the scene. Both are queued before a frame runs, which puts them in the same frame.
    s.engine().queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, "a" });
    s.engine().queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, "n" });
    s.engine().runFrames(2, 1.0 / 60);
    // "a" and "an" find the same three patients, so rows left over from the first search would
    // show here as doubles.
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "DANIEL", "Juan" }));
}

TEST(SBuscarUsuario, APickKeepsThroughASearchAndOnlyItsButtonShowsSelected)
{
    Lista s({ "Ana", "Juan", "DANIEL", "Pedro" });
    s.pasos("click Ana\n");
    EXPECT_EQ(s.fondo("Ana"), magenta);
    EXPECT_EQ(s.texto("Ana"), blanco);
    // A pick repaints the other rows too, from the template's colours to the pale ones.
    for (auto const* otro : { "DANIEL", "Juan", "Pedro" }) {
        EXPECT_EQ(s.fondo(otro), palido) << otro;
        EXPECT_EQ(s.texto(otro), magenta) << otro;
    }
    EXPECT_EQ(s.estado().usuarioActual.nombre, "Ana");

    // Hidden by a search and shown again, Ana is still the pick; the new buttons of the
    // others keep the template's colours until the next pick.
    s.pasos("type @BuscarPorNombre ped\ntype @BuscarPorNombre \"\"\n");
    EXPECT_EQ(s.fondo("Ana"), magenta);
    EXPECT_EQ(s.fondo("Juan"), Theme::surface());
    EXPECT_EQ(s.texto("Juan"), Theme::text());
    // Ana turns pale and Juan magenta in one click, so the former pick has to be repainted along
    // with the new one.
    s.pasos("click Juan\n");
    EXPECT_EQ(s.fondo("Ana"), palido);
    EXPECT_EQ(s.fondo("Juan"), magenta);
}

TEST(SBuscarUsuario, ResultsLeadOnOnlyForAPatientWithAFinishedSession)
{
    Lista s({});
    EXPECT_TRUE(s.visible("sinPacientes"));
    s.pasos("expect disabled butSiguiente\nexpect disabled butEditar\nexpect disabled butResultados\n");

    int ana = s.paciente("Ana");
    int juan = s.paciente("Juan");
    // Juan's finished session lies between two open ones, one older and one newer. Taking his
    // latest session, or his first, would give the wrong id. Ana has an open session only, which
    // must count as none.
    s.db().createSesion(std::to_string(juan), "0;", "D", 0, "01/02/2024 10:00", 0);
    int terminada = s.db().createSesion(std::to_string(juan), "0;5;", "I", 0, "02/02/2024 11:30", 0);
    s.db().setFinalizado(terminada);
    s.db().createSesion(std::to_string(juan), "1;", "D", 0, "03/02/2024 09:00", 0);
    s.db().createSesion(std::to_string(ana), "2;", "D", 0, "03/02/2024 09:00", 0);
    // Leaving and coming back makes the list read the patients and sessions stored since it was
    // first opened.
    s.pasos("key Escape\nframes 2\nclick @bSbuscarUsuario\nframes 2\n");
    EXPECT_FALSE(s.visible("sinPacientes"));

    s.pasos("click Ana\nexpect interactable butSiguiente\nexpect interactable butEditar\nexpect disabled "
            "butResultados\n");
    // -1 stands for no finished session, even though Ana has an open one.
    EXPECT_EQ(s.estado().usuarioActual.idSesion, -1);
    s.pasos("click Juan\nexpect interactable butResultados\n");
    EXPECT_EQ(s.estado().usuarioActual.idUser, juan);
    EXPECT_EQ(s.estado().usuarioActual.idSesion, terminada) << "the newest finished session, not an open one";
    EXPECT_EQ(s.estado().usuarioActual.fechaSesion, "02/02/2024 11:30");
    // Going back from Juan to Ana must disable the button again, or it would lead to Juan's
    // results under Ana's name.
    s.pasos("click Ana\nexpect disabled butResultados\n");
}

TEST(SBuscarUsuario, EscapeAndBackLeaveForTheStartScreenAndTheListDropsAnOldSequencer)
{
    Lista s({ "Ana" });
    s.pasos("click Ana\nclick @bSiguiente\nframes 2\nexpect scene S3seleccionarJuegos\n");
    // Without this check the later one would prove nothing, since the object might not have
    // existed at all.
    ASSERT_NE(s.engine().find("ControlEjercicios"), nullptr);
    // Back to the list: the sequencer kept since the selection is gone.
    s.engine().loadScene("S2buscarUsuario");
    s.pasos("frames 2\n");
    EXPECT_EQ(s.engine().find("ControlEjercicios"), nullptr);
    s.pasos("key Escape\nframes 1\nexpect scene S1login\n");
}

TEST(SBuscarUsuario, ALongListBuildsOnlyTheRowsInViewAndPaintsTheOthersAsTheyWouldBe)
{
    std::vector<std::string> nombres;
    // Padded to three figures so that name order is number order: 7 becomes "Paciente 007".
    // Unpadded, "Paciente 10" would sort before "Paciente 2".
    for (int i = 0; i < 300; ++i)
        nombres.push_back("Paciente " + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i));
    Lista s(nombres);
    auto& lista = s.de<ScrollList>("parentScroll");
    EXPECT_EQ(lista.rowCount(), 300);
    EXPECT_LT(s.objeto("parentScroll").children().size(), 20u);
    s.pasos("click \"Paciente 001\"\n");
    EXPECT_EQ(s.engine().find("Paciente 250"), nullptr) << "far rows are not built";

    // A finger drags the list up; the rows that come into view show the others' colours,
    // and the pick, dragged back into view, still shows as the pick.
    Box box = s.objeto("parentScroll").box();
    // Runs a frame per event, so the drag arrives as separate moves. The points are in canvas
    // units and are converted because input is given in screen units.
    auto touch = [&](InputEvent::Type type, float y) {
        s.engine().queueInput({ type, 0, s.engine().canvasToScreen({ box.x + box.width / 2, y }) });
        s.engine().runFrames(1, 1.0 / 60);
    };
    touch(InputEvent::Type::TouchDown, box.y + 100);
    // Ten moves of 60 units drag the list by 600 in all; the check below asks for more than 500,
    // which leaves room for a drag that starts late.
    for (int step = 1; step <= 10; ++step)
        touch(InputEvent::Type::TouchMove, box.y + 100 + step * 60);
    touch(InputEvent::Type::TouchUp, box.y + 700);
    s.engine().runFrames(30, 1.0 / 60);
    EXPECT_GT(lista.scrollOffset(), 500);
    // 114 is taken as the height of a row. At an offset of 600 this gives 600 / 114 = 5, plus 2,
    // so row 7, which is clear of the row cut by the top edge. A row that is not built would give
    // null, hence the assertion.
    auto* lejos = lista.rowObject(static_cast<int>(lista.scrollOffset() / 114) + 2);
    ASSERT_NE(lejos, nullptr);
    EXPECT_EQ(lejos->get<Button>()->color(), palido);
    lista.setScrollOffset(0);
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.fondo("Paciente 001"), magenta);
    EXPECT_EQ(s.fondo("Paciente 000"), palido);
}

TEST(SBuscarUsuario, PatientsNamedLikeTheSessionObjectsAreListedAndKept)
{
    // Opening the list removes the sequencer object called ControlEjercicios, and a row's object
    // bears its patient's name. A removal by name alone would take this patient's row with it.
    Lista s({ "ControlEjercicios", "Datos", "Ana" });
    s.pasos("frames 2\n");
    using Names = std::vector<std::string>;
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "ControlEjercicios", "Datos" }));
}

TEST(SBuscarUsuario, SearchIgnoresAccentsAndSaysWhenNothingMatchesInEitherLanguage)
{
    Lista s({ "José Pérez", "JOSEFA", "María", "Ángel" });
    using Names = std::vector<std::string>;
    struct Caso {
        char const* busqueda;
        Names esperados;
    };
    // Accents are ignored on both sides: "jose" finds "José Pérez", and "JOSÉ" finds "JOSEFA",
    // which has none. "xyz" comes last because the notice it raises is checked after the loop.
    Caso const casos[] = {
        { "jose", { "José Pérez", "JOSEFA" } },
        { "JOSÉ", { "José Pérez", "JOSEFA" } },
        { "perez", { "José Pérez" } },
        { "angel", { "Ángel" } },
        { "ía", { "María" } },
        { "xyz", {} },
    };
    for (auto const& c : casos) {
        s.de<InputField>("campoNombreTexto").setText(c.busqueda);
        s.engine().runFrames(1, 1.0 / 60);
        EXPECT_EQ(s.mostrados(), c.esperados) << "search \"" << c.busqueda << "\"";
    }
    EXPECT_TRUE(s.visible("sinCoincidencias"));
    EXPECT_EQ(s.de<Label>("sinCoincidencias").text(), "No patient matches this search.");

    s.app.services().setSystemLanguage("es");
    // The scene is opened again after the change of language so that its notice is read in
    // Spanish.
    s.pasos("key Escape\nframes 2\nclick @bSbuscarUsuario\nframes 2\ntype @BuscarPorNombre xyz\n");
    EXPECT_TRUE(s.visible("sinCoincidencias"));
    EXPECT_EQ(s.de<Label>("sinCoincidencias").text(), "Ningún paciente coincide con esta búsqueda.");
}

TEST(SBuscarUsuario, APatientAddedEditedOrDeletedShowsAtOnceInTheOpenListAndItsSearch)
{
    Lista s({ "Ana", "Juan", "DANIEL", "Pedro" });
    using Names = std::vector<std::string>;
    s.pasos("type @BuscarPorNombre an\n");
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "DANIEL", "Juan" }));
    // Looks the name up in the database as it is now, so a renamed patient is found by the new
    // name. Gives -1 when no patient has it.
    auto idDe = [&](std::string const& nombre) {
        for (auto const& u : s.db().listarUsuarios()) {
            if (u.nombre == nombre)
                return u.idUser;
        }
        return -1;
    };
    // The other values are the ones paciente() stored, so the name is all that changes.
    auto renombrar = [&](std::string const& de, std::string const& a) {
        ASSERT_TRUE(s.db().UpdateUser(a, "1/1/1970", 1, "", "", "01/01/2024 10:00", 1, 0, idDe(de)));
    };

    s.paciente("Anabel");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "Anabel", "DANIEL", "Juan" })) << "added";
    // "Fernando" contains "an" (fern-an-do) and "Pedro" does not, so the rename brings a row into
    // the current search; the rename to "Zoë" below takes one out.
    renombrar("Pedro", "Fernando");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "Ana", "Anabel", "DANIEL", "Fernando", "Juan" })) << "now found";
    renombrar("Ana", "Zoë");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "Anabel", "DANIEL", "Fernando", "Juan" })) << "no longer found";
    ASSERT_TRUE(s.db().BorrarUsuario(idDe("Juan")));
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "Anabel", "DANIEL", "Fernando" })) << "deleted";

    // A second program on the same data folder adds a patient; the list looks for that
    // twice a second.
    {
        // The block closes this connection before the frames run.
        SQLite::Database otro(s.data.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        otro.exec("insert into User (nombre, activo) values ('Iván', 1)");
    }
    // 31 frames at 1/60 s are about 0.52 s, just over the half second between two looks. Changes
    // made through the application's own database, as above, need a single frame.
    s.engine().runFrames(31, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "Anabel", "DANIEL", "Fernando", "Iván" }));

    // Cleared, the search lists everyone in order, the edited patient at its new place.
    s.pasos("type @BuscarPorNombre \"\"\n");
    EXPECT_EQ(s.mostrados(), (Names { "Anabel", "DANIEL", "Fernando", "Iván", "Zoë" }));
    renombrar("Anabel", "Yolanda");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.mostrados(), (Names { "DANIEL", "Fernando", "Iván", "Yolanda", "Zoë" })) << "moved";
}

TEST(SBuscarUsuario, APickedPatientThatAnotherProgramDeletesLeadsToNoSession)
{
    Lista s({ "Ana", "Bea" });
    // Ana is first both by name and by order of storing, so the front entry is hers.
    int ana = s.estado().acceso->listarUsuarios().front().idUser;
    // Opens and closes a connection for each statement, so none stays open while the application
    // reads.
    auto otro = [&](std::string const& sql) {
        SQLite::Database db(s.data.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        db.exec(sql);
    };

    // Renamed elsewhere, the picked patient stays the pick by its id.
    s.pasos("click Ana\n");
    otro("update User set nombre = 'Ana María' where idUser = " + std::to_string(ana));
    s.engine().runFrames(31, 1.0 / 60);
    s.pasos("expect visible \"Ana María\"\nexpect interactable butSiguiente\n");
    EXPECT_EQ(s.estado().usuarioActual.idUser, ana);
    EXPECT_EQ(s.estado().usuarioActual.nombre, "Ana María");
    EXPECT_EQ(s.fondo("Ana María"), magenta);

    // Gone from the list, it can no longer lead to a session, a form or results.
    otro("delete from User where idUser = " + std::to_string(ana));
    s.engine().runFrames(31, 1.0 / 60);
    s.pasos("expect hidden \"Ana María\"\nexpect disabled butSiguiente\nexpect disabled butEditar\n"
            "expect disabled butResultados\n");
    // The disabled buttons are not enough: the stored pick itself has to let go of the deleted id.
    EXPECT_NE(s.estado().usuarioActual.idUser, ana);
    s.pasos("click Bea\nexpect interactable butSiguiente\n");
    EXPECT_EQ(s.estado().usuarioActual.nombre, "Bea");
}

// A large list that cannot be taken from its stored copy is put in order on the worker:
// the screen says so meanwhile, frames go on, and then the whole list shows in its order.
TEST(SBuscarUsuario, ALargeListWithoutItsCopySaysItIsBeingPutInOrderAndThenShows)
{
    // Uses Pantalla rather than Lista because the rows have to be written while the list scene is
    // still closed.
    Pantalla s;
    {
        SQLite::Database raw(s.db().path(), SQLite::OPEN_READWRITE);
        // One transaction for the 10,000 rows; otherwise each insert would be committed by itself,
        // which is far slower.
        raw.exec("BEGIN");
        SQLite::Statement insert(raw, "insert into User (nombre, activo) values (?, 1)");
        // Stored from the last name to the first, so that the order is the list's work.
        for (int i = 9999; i >= 0; --i) {
            auto number = std::to_string(i);
            // SQLite refuses new values on a statement that has run until it is reset.
            insert.reset();
            // Padded to five figures: 42 becomes "Paciente 00042", so name order is number order
            // here too.
            insert.bind(1, "Paciente " + std::string(5 - number.size(), '0') + number);
            insert.exec();
        }
        raw.exec("COMMIT");
    }
    // Loads the scene at once, so the single frame that follows catches it while the order is
    // still being made.
    s.engine().loadSceneNow("S2buscarUsuario");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_TRUE(s.visible("cargandoPacientes"));
    EXPECT_EQ(s.de<Label>("cargandoPacientes").text(),
        "Putting the patients in order. The first time this takes a moment\u2026");
    // The list has no rows yet, but that must not be told as having no patients or as trouble with
    // the database.
    EXPECT_FALSE(s.visible("sinPacientes"));
    EXPECT_FALSE(s.visible("avisoBaseDatos"));
    EXPECT_EQ(s.de<ScrollList>("parentScroll").rowCount(), 0);
    s.engine().runFrames(2, 1.0 / 60);
    EXPECT_FALSE(s.visible("cargandoPacientes"));
    EXPECT_EQ(s.de<ScrollList>("parentScroll").rowCount(), 10000);
    auto const& filas = s.objeto("parentScroll").children();
    ASSERT_FALSE(filas.empty());
    EXPECT_EQ(filas.front()->getInChildren<Label>()->text(), "Paciente 00000");
    s.de<InputField>("campoNombreTexto").setText("09999");
    s.engine().runFrames(1, 1.0 / 60);
    EXPECT_EQ(s.de<ScrollList>("parentScroll").rowCount(), 1);
}
