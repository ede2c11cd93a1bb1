/*
 * Checks the patient form, both for a new patient and for a stored one, from the options of its
 * lists to the row it leaves in the database. Formulario fixes the clock at 20 May 2024, 09:30,
 * and the year positions in the tests are reckoned from that date. A test opens the form through
 * the patient list, fills it by component or by scenario step, presses save and reads the notices,
 * the scene and the stored patients. The database's answer to a save comes on a later frame, so
 * frames run before it is checked, while a missing field or an impossible date is refused at once.
 */
#include "screens/ScrearUsuario.h"

#include "PantallaFixture.h"
#include "platform/services/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/DropdownList.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <SQLiteCpp/Database.h>
#include <future>

using namespace Platform;

namespace {

struct Formulario : Pantalla {
    // The clock is fixed after the base has started the application but before a form is opened,
    // which is when the year list matters.
    Formulario() { Clock::setFixed(Clock::LocalDateTime { 2024, 5, 20, 9, 30, 0 }); }
    // The fixed time belongs to Clock, not to this object, so without this it would carry over
    // into the tests that run next in the same process.
    ~Formulario() { Clock::setFixed(std::nullopt); }

    void crear()
    {
        pasos("click @bSbuscarUsuario\nframes 2\nclick @bScrearUsuario\nframes 2\nexpect scene "
              "S2crearUsuario\n");
    }
    void editar(std::string const& nombre)
    {
        // The name is quoted so that one with spaces stays a single argument. The click picks the
        // patient, which is what enables the edit button.
        pasos("click @bSbuscarUsuario\nframes 2\nclick \"" + nombre
            + "\"\nclick @EditarUsuario\nwait 0.4\nexpect scene S2editarUsuario\n");
    }
    ScrearUsuario& form() { return de<ScrearUsuario>("Canvas"); }
    Dropdown& dd(char const* nombre) { return de<Dropdown>(nombre); }

    // Fills every field of a valid patient born 12 March 1984, a woman.
    void rellenar(std::string const& nombre)
    {
        de<InputField>("campoNombre").setText(nombre);
        // Values are positions in the list. Position 0 is the heading, so day 12 and month 3 stand
        // at their own numbers, and 2 is "Woman" after "Sex" and "Man".
        dd("ddDia").setValue(12);
        dd("ddMes").setValue(3);
        // Years run down from the current one at position 1: 1984 is 2024 - 1984 + 1 = 41.
        dd("ddAnyo").setValue(2024 - 1984 + 1);
        dd("ddSexo").setValue(2);
    }
    // Counts listed patients; those in Recently deleted are left out.
    int pacientes() { return static_cast<int>(db().listarUsuarios().size()); }
};

} // namespace

TEST(ScrearUsuario, TheYearListOpensAt1960UntilAYearIsChosen)
{
    Formulario f;
    f.crear();
    auto& anyo = f.dd("ddAnyo");
    // 1960 is option 1 + 2024 - 1960 = 65; the list shows 7 rows of 76 units, so the
    // row is in the middle when the list is scrolled 76 x 65 - (532 - 76) / 2 = 4712.
    anyo.open();
    f.engine().runFrames(1, 1.0 / 60);
    // Looked up again after the second open() below, so that the test does not rely on a closed
    // list's object living on.
    auto* lista = f.engine().findComponent<Platform::DropdownList>("ddAnyoLista");
    ASSERT_NE(lista, nullptr);
    EXPECT_FLOAT_EQ(lista->scrollOffset(), 4712);
    anyo.close();
    // A year chosen is where the list opens next: 1980 is option 45.
    anyo.setValue(45);
    anyo.open();
    f.engine().runFrames(1, 1.0 / 60);
    lista = f.engine().findComponent<Platform::DropdownList>("ddAnyoLista");
    ASSERT_NE(lista, nullptr);
    // The same centring as above: 228 is (532 - 76) / 2, so the offset is 3420 - 228 = 3192.
    EXPECT_FLOAT_EQ(lista->scrollOffset(), 76 * 45 - 228);
}

TEST(ScrearUsuario, DropdownsHoldTheDictionaryOptionsDaysAndTheYearsFromThisOneTo1900)
{
    Formulario f;
    f.crear();
    auto const& anyos = f.dd("ddAnyo").options();
    // The heading and then 2024 down to 1900, both included: 2024 - 1900 + 1 = 125 years.
    ASSERT_EQ(anyos.size(), 1u + 125u);
    EXPECT_EQ(anyos[0], "Year");
    EXPECT_EQ(anyos[1], "2024");
    EXPECT_EQ(anyos.back(), "1900");
    auto const& dias = f.dd("ddDia").options();
    // The heading and 31 days, whatever the month, which is why the form has to check for
    // impossible dates.
    ASSERT_EQ(dias.size(), 32u);
    EXPECT_EQ(dias[0], "Day");
    EXPECT_EQ(dias[31], "31");
    auto const& meses = f.dd("ddMes").options();
    ASSERT_EQ(meses.size(), 13u);
    EXPECT_EQ(meses[1], "January");
    EXPECT_EQ(meses[12], "December");
    EXPECT_EQ(f.dd("ddSexo").options(), (std::vector<std::string> { "Sex", "Man", "Woman" }));
    // A new patient has no stored row, so the way to delete one is hidden.
    f.pasos("expect text editText[2] \"New patient\"\nexpect hidden PedirConfirmacionBorrado\n");
}

TEST(ScrearUsuario, ImpossibleDatesAreRefusedAsTheyAreChosenAnd29FebruaryIsAccepted)
{
    struct Caso {
        int dia;
        int mes;
        bool imposible;
    };
    // No year is chosen during these cases, so 29 February has to pass: some years have it. 30 and
    // 31 February fail in any year.
    Caso const casos[]
        = { { 31, 4, true }, { 31, 6, true }, { 31, 9, true }, { 31, 11, true }, { 30, 2, true },
              { 31, 2, true }, { 29, 2, false }, { 30, 4, false }, { 31, 12, false }, { 1, 1, false } };
    Formulario f;
    f.crear();
    for (auto const& c : casos) {
        // Both lists go back to their headings and the notice is hidden by hand, so a case cannot
        // pass on what the one before it left behind.
        f.dd("ddDia").setValue(0);
        f.dd("ddMes").setValue(0);
        f.objeto("fechaIncorrecta").setActive(false);
        // The day first, then the month: the check runs when the month is chosen.
        f.dd("ddDia").setValue(c.dia);
        EXPECT_FALSE(f.visible("fechaIncorrecta"));
        f.dd("ddMes").setValue(c.mes);
        EXPECT_EQ(f.form().fechaMal, c.imposible) << c.dia << "/" << c.mes;
        EXPECT_EQ(f.visible("fechaIncorrecta"), c.imposible) << c.dia << "/" << c.mes;
    }

    // 31 April stays refused on saving; 29 February 2019 is stored as it was chosen.
    f.rellenar("Rosa");
    f.dd("ddDia").setValue(31);
    f.dd("ddMes").setValue(4);
    // Choosing the month has already raised the notice; it is hidden so that its return can only
    // come from pressing save.
    f.objeto("fechaIncorrecta").setActive(false);
    f.pasos("click bSiguiente\nexpect visible fechaIncorrecta\n");
    EXPECT_EQ(f.pacientes(), 0);
    f.dd("ddDia").setValue(29);
    f.dd("ddMes").setValue(2);
    // 2019 stands at 2024 - 2019 + 1 = 6.
    f.dd("ddAnyo").setValue(2024 - 2019 + 1);
    f.pasos("click bSiguiente\nwait 0.4\nexpect scene S2buscarUsuario\n");
    auto stored = f.db().listarUsuarios();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].fechaNacimiento, "29/2/2019");
    EXPECT_EQ(stored[0].sexo, 2);
}

TEST(ScrearUsuario, AMissingFieldOrARepeatedNameKeepsTheFormAndStoresNothing)
{
    Formulario f;
    f.paciente("Ana");
    f.crear();
    // A name made of blanks counts as missing although the field holds text.
    f.rellenar("   ");
    f.pasos("click bSiguiente\nexpect visible faltanCampos\nexpect scene S2crearUsuario\n");
    // The notice goes once the form is complete, before the next press of save.
    f.pasos("type campoNombre \"  Luis\"\nframes 1\nexpect hidden faltanCampos\n");
    f.rellenar("Luis");
    // Position 0 is the heading "Sex", so this is a choice not yet made.
    f.dd("ddSexo").setValue(0);
    f.pasos("click bSiguiente\nexpect visible faltanCampos\nclick @OcultarAviso(faltanCampos)\nexpect hidden "
            "faltanCampos\n");
    // The one patient is Ana, stored before the form was opened.
    EXPECT_EQ(f.pacientes(), 1);

    f.rellenar("Ana");
    f.pasos("click bSiguiente\nwait 0.4\nexpect visible nombreRepetido\nexpect scene S2crearUsuario\n");
    EXPECT_EQ(f.pacientes(), 1);
    EXPECT_EQ(f.de<InputField>("campoNombre").text(), "Ana") << "what was typed stays";
}

TEST(ScrearUsuario, ANameWithQuotesAndAccentsIsStoredAndListedAsTyped)
{
    Formulario f;
    f.crear();
    // The quotes and the semicolon would break an SQL text built by joining strings, and the
    // letters outside ASCII have to come back byte for byte.
    std::string const nombre = "O'Neill; \"Ñoño\" Łukasz 王";
    f.rellenar(nombre);
    f.pasos("click bSiguiente\nwait 0.4\nexpect scene S2buscarUsuario\n");
    auto stored = f.db().listarUsuarios();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].nombre, nombre);
    EXPECT_EQ(stored[0].fechaNacimiento, "12/3/1984");
    // The name is both the name of the row's object and its text. Inside a quoted argument of a
    // step, a double quote is written with a backslash.
    f.pasos("expect text \"" + std::string("O'Neill; \\\"Ñoño\\\" Łukasz 王")
        + "\" \"O'Neill; \\\"Ñoño\\\" Łukasz 王\"\n");
}

TEST(ScrearUsuario, EditingOpensOnTheStoredPatientAndARenameToAnotherPatientIsRefused)
{
    Formulario f;
    // Stored without leading zeros, "5/3/1980", so the day matches the option "5" and the month
    // gives position 3.
    f.db().createUser("Juan", "5/3/1980", 1, "Artrosis", "Diestro", "01/01/2024 10:00", 1, 0);
    f.paciente("Ana");
    f.editar("Juan");
    f.pasos("expect text editText[2] \"Edit patient\"\nexpect visible PedirConfirmacionBorrado\n");
    EXPECT_EQ(f.de<InputField>("campoNombre").text(), "Juan");
    EXPECT_EQ(f.dd("ddDia").selectedText(), "5");
    EXPECT_EQ(f.dd("ddMes").value(), 3);
    EXPECT_EQ(f.dd("ddAnyo").selectedText(), "1980");
    EXPECT_EQ(f.dd("ddSexo").value(), 1);
    EXPECT_EQ(f.de<InputField>("campoPatologia").text(), "Artrosis");
    EXPECT_EQ(f.de<InputField>("campoObervaciones").text(), "Diestro");

    f.de<InputField>("campoNombre").setText("Ana");
    // The database answers on the next frame.
    f.pasos("click bSiguiente\nframes 1\nexpect visible nombreRepetido\n");
    // Juan's own name is in the database already, as his; the check for a repeated name must leave
    // out the patient being edited, or no edit could keep its name.
    f.de<InputField>("campoNombre").setText("Juan");
    f.pasos("click bSiguiente\nwait 0.4\nexpect scene S2buscarUsuario\n");
    auto stored = f.db().listarUsuarios();
    ASSERT_EQ(stored.size(), 2u);
    // Juan is at index 1 although he was stored first, so this relies on the order
    // listarUsuarios() gives, not on the order of creation.
    EXPECT_EQ(stored[1].nombre, "Juan");
    EXPECT_EQ(stored[1].fechaNacimiento, "5/3/1980") << "saved unchanged";
}

TEST(ScrearUsuario, DeletingAsksFirstThenMovesThePatientToRecentlyDeletedWithItsSessionsAndResults)
{
    Formulario f;
    int juan = f.paciente("Juan");
    // A session and a result give the deletion something that it has to keep.
    int sesion = f.db().createSesion(std::to_string(juan), "0;", "D", 0, "01/02/2024 10:00", 0);
    f.db().createEjercicio(Ejercicio(0, sesion, "12;1;0.85;0.3;0.55;"), 0);
    f.editar("Juan");
    f.pasos(
        "expect hidden pConfirmarBorrado\nclick PedirConfirmacionBorrado\nexpect visible pConfirmarBorrado\n"
        "click CancelarBorrado\nexpect hidden pConfirmarBorrado\n");
    EXPECT_EQ(f.pacientes(), 1);
    f.pasos("click PedirConfirmacionBorrado\n");
    // Calls the runner directly because this step is meant to fail; pasos would fail the test. The
    // message has to say that the button is covered.
    auto tapado = f.runner.runText("click bSiguiente\n", "steps");
    EXPECT_NE(tapado.message.find("covered"), std::string::npos) << "the question lies over the form";
    f.pasos("click bDelete\nframes 1\nexpect scene S2buscarUsuario\n");
    EXPECT_EQ(f.pacientes(), 0);
    auto borrados = f.db().listDeletedUsers();
    ASSERT_EQ(borrados.size(), 1u);
    EXPECT_EQ(borrados[0].idUser, juan);
    // Exact equality holds because the clock stands still.
    EXPECT_EQ(borrados[0].deletedAtMs, Clock::nowMs()) << "the form's fixed clock, 20/5/2024 09:30";
    EXPECT_EQ(borrados[0].sesiones, 1);
    EXPECT_EQ(f.db().selectEjercicio(sesion).size(), 1u) << "kept, to be restored";
    // -1 means that no patient is picked, so the deleted one cannot lead on to a session.
    EXPECT_EQ(f.estado().usuarioActual.idUser, -1);
    f.pasos(
        "expect visible sinPacientes\nexpect contains sinPacientes \"are in Recently deleted\"\nexpect text "
        "butBorradosText \"Recently deleted (1)\"\n");
}

TEST(ScrearUsuario, SavingAPatientDeletedMeanwhileKeepsTheFormAndOffersToStoreItAnew)
{
    Formulario f;
    f.db().createUser("Juan", "5/3/1980", 1, "Artrosis", "", "01/01/2024 10:00", 1, 0);
    f.editar("Juan");
    f.de<InputField>("campoPatologia").setText("Artrosis severa");
    // Another program deletes the patient while the form is open.
    {
        SQLite::Database otro(f.data.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
        // Removes the row itself, unlike the form's own deletion, which keeps the patient in
        // Recently deleted.
        otro.exec("DELETE FROM User");
    }
    // The save finds no row to change. That must be told apart from a failed write and from a
    // repeated name, so the other two notices stay hidden.
    f.pasos("click bSiguiente\nwait 0.4\nexpect scene S2editarUsuario\nexpect visible pacienteBorrado\n"
            "expect hidden errorGuardar\nexpect hidden nombreRepetido\n");
    EXPECT_NE(f.form().textoPacienteBorrado->text().find("no longer exists"), std::string::npos);
    EXPECT_EQ(f.de<InputField>("campoPatologia").text(), "Artrosis severa") << "what was typed stays";
    EXPECT_EQ(f.pacientes(), 0);

    f.pasos("click bGuardarComoNuevo\nwait 0.4\nexpect scene S2buscarUsuario\nexpect visible Juan\n");
    auto stored = f.db().listarUsuarios();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].nombre, "Juan");
    EXPECT_EQ(stored[0].patologia, "Artrosis severa");
    // The date was not touched in this test: the new row is made from all that the form holds,
    // since the old row is gone.
    EXPECT_EQ(stored[0].fechaNacimiento, "5/3/1980");
}

TEST(ScrearUsuario, ATypedYearIsPickedAndABadOneIsRefusedWithANoticeChangingNothing)
{
    Formulario f;
    f.crear();
    auto& anyo = f.dd("ddAnyo");
    // Typed and ended with Return, as a keyboard does: 1958 is option 1 + 2024 - 1958 = 67.
    f.pasos("type campoAnyo 1958\nexpect hidden anyoIncorrecto\nexpect text ddAnyo 1958\n");
    EXPECT_EQ(anyo.value(), 67);
    EXPECT_EQ(f.form().anyoNac, "1958") << "the date the form stores follows the list";
    // A year chosen in the list afterwards replaces the typed one.
    f.pasos("select ddAnyo 45\n");
    EXPECT_EQ(f.de<InputField>("campoAnyo").text(), "");
    // Puts 1958 back at position 67, the value that each bad year below has to leave alone.
    f.pasos("type campoAnyo 1958\n");

    // The clock stands in 2024: 2025 is a year to come.
    for (char const* malo : { "19x8", "abcd", "2025", "1899", "958", "19580", "-1958", "1958.0" }) {
        f.pasos(std::string("type campoAnyo \"") + malo + "\"\n");
        EXPECT_TRUE(f.visible("anyoIncorrecto")) << malo;
        EXPECT_EQ(anyo.value(), 67) << malo << " changed the chosen year";
        EXPECT_EQ(f.form().anyoNac, "1958") << malo;
    }
    f.pasos("expect text anyoIncorrecto \"Type a year between 1900 and this one, in four figures.\"\n");
    // The bounds themselves are years, and blanks around the figures do not count; an
    // emptied field takes the notice away and keeps the year.
    f.pasos("type campoAnyo \" 1900 \"\nexpect hidden anyoIncorrecto\nexpect text ddAnyo 1900\n");
    EXPECT_EQ(f.form().anyoNac, "1900");
    // The bad "x" raises the notice first, so that emptying the field has something to take away,
    // and 2024 has to outlast both.
    f.pasos(
        "type campoAnyo 2024\nexpect text ddAnyo 2024\ntype campoAnyo x\nexpect visible anyoIncorrecto\n");
    f.pasos("type campoAnyo \"\"\nexpect hidden anyoIncorrecto\nexpect text ddAnyo 2024\n");
}

TEST(ScrearUsuario, ANameHeldInRecentlyDeletedSaysWhereThatPatientIs)
{
    Formulario f;
    int juan = f.paciente("Juan");
    f.paciente("Ana");
    // Takes Juan off the list but keeps his row, so his name is still taken though the user cannot
    // see him.
    ASSERT_TRUE(f.db().deactivateUser(juan, Clock::nowMs()));
    f.crear();
    f.rellenar("Juan");
    f.pasos(
        "click bSiguiente\nwait 0.4\nexpect visible nombreRepetido\nexpect contains tTextos[9] \"Recently "
        "deleted\"\nexpect scene S2crearUsuario\n");
    // A listed patient's name is told as before.
    f.rellenar("Ana");
    f.pasos("click bSiguiente\nwait 0.4\nexpect visible nombreRepetido\nexpect text tTextos[9] \"Another "
            "patient already has this name. Add a second surname or an initial to tell them apart.\"\n");
    EXPECT_EQ(f.pacientes(), 1);
}

// Save writes on the worker: the frame of the press returns at once with the form saying
// it saves, a second press and leaving wait for the answer, and the patient is stored once.
TEST(ScrearUsuario, SaveWritesOnTheWorkerAndHoldsTheFormUntilTheAnswer)
{
    // The patient Ana is there so that the list has a row besides the one saved.
    Formulario f;
    f.paciente("Ana");
    f.crear();
    f.rellenar("Bea");
    // If frames waited for the worker while the worker waited for soltar, which this thread
    // fulfils further down, neither would go on.
    f.engine().setWaitForBackgroundWork(false);
    // The worker is kept busy until the test lets it go, as a slow disk would keep it.
    std::promise<void> soltar;
    // A shared future can be copied, and so can the lambda that captures it; a plain std::future
    // would make the lambda move-only.
    auto suelto = soltar.get_future().share();
    f.engine().runInBackground({},
        [suelto] {
            suelto.wait();
            return true;
        },
        {});
    // Counts through a connection of its own, so it sees a row only once the write has been
    // committed.
    auto filas = [&] {
        SQLite::Database otro(f.data.file("dudodacionManos.db"), SQLite::OPEN_READONLY);
        return otro.execAndGet("select count(*) from User where nombre = 'Bea'").getInt();
    };
    f.pasos("click bSiguiente\nexpect text tTextos[5] \"Saving…\"\n");
    EXPECT_TRUE(f.form().guardando());
    EXPECT_FALSE(f.de<Button>("bSiguiente").isInteractable());
    // Pressed again by another way, and the ways out: nothing happens meanwhile.
    f.form().bSiguiente();
    f.form().bAtras();
    f.pasos("key Escape\nframes 30\nexpect scene S2crearUsuario\n");
    EXPECT_EQ(filas(), 0) << "the frames went on before the row was written";

    // The promise has to be fulfilled before the work is settled, or settling would wait for a
    // task that cannot end. The frame after that brings the answer to the form.
    soltar.set_value();
    f.engine().settleBackgroundWork();
    f.pasos("frames 1\n");
    EXPECT_FALSE(f.form().guardando());
    EXPECT_EQ(filas(), 1);
    EXPECT_GT(f.estado().usuarioActual.idUser, 0);
    f.pasos("wait 0.4\nexpect scene S2buscarUsuario\nexpect visible Bea\n");
    f.engine().setWaitForBackgroundWork(true);
    // Gives a second save, had one been queued, time to write its row before the count.
    f.pasos("frames 2\n");
    EXPECT_EQ(filas(), 1) << "stored twice";
    EXPECT_EQ(f.pacientes(), 2);
}
