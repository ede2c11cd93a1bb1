/*
 * Puts the patient list and the new-patient form in front of a database that is locked,
 * unreachable, damaged, full or read-only, and checks which notice they show and what stays in the
 * file. Most tests take a Pantalla, spoil or lock the file, reopen it as a start-up would, and
 * then drive the screens with scripted steps. Locks are held by a second SQLite connection in the
 * same process. Two tests build the Application themselves, because the state of the file or of
 * its disk has to exist before the program starts.
 */
#include "PantallaFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "screens/ScrearUsuario.h"
#include "support/SmallMount.h"

#include <SQLiteCpp/Database.h>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace Platform;

namespace {

std::string dbPath(Pantalla& p)
{
    return p.data.file("dudodacionManos.db");
}

// What a start-up that met the file in that state would have left behind.
void reabrirComoAlArrancar(Pantalla& p, int busyTimeoutMs)
{
    // The new AccessBBDD is built before the old one is destroyed, so for a moment both exist. A
    // short timeout such as 50 ms makes a locked file fail quickly instead of holding up the test.
    p.estado().acceso = std::make_unique<AccessBBDD>(p.data.path().string(), busyTimeoutMs);
}

std::string textoAviso(Pantalla& p)
{
    return p.de<Label>("textoAvisoBaseDatos").text();
}

void rellenarForm(Pantalla& p, std::string const& nombre)
{
    p.de<InputField>("campoNombre").setText(nombre);
    // The date and sex are chosen along with the name, so the name alone decides how the form
    // answers.
    p.pasos("select ddDia 12\nselect ddMes 3\nselect ddAnyo 5\nselect ddSexo 2\n");
}

} // namespace

TEST(BaseDeDatosEnPantalla, ALockHeldBrieflyAtStartUpStillListsThePatients)
{
    Testing::TempDir data;
    {
        // The inner scope closes this connection before the holder asks for its exclusive lock.
        AccessBBDD db(data.path().string());
        db.createUser("Ana", "1/1/1970", 1, "", "", "", 1, 0);
    }
    SQLite::Database holder(data.file("dudodacionManos.db"), SQLite::OPEN_READWRITE);
    // Outside WAL mode an exclusive transaction shuts out readers as well as writers, so even
    // listing the patients has to wait for it.
    holder.exec("BEGIN EXCLUSIVE");
    // The lock ends after about 300 ms on another thread while the Application is being built on
    // this one, so the start-up has to wait for the lock and not give up at once.
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.exec("COMMIT");
    });
    Application app({ data.path().string(), "", true });
    // The thread uses holder and must be joined before either goes out of scope; destroying a
    // joinable thread ends the program.
    release.join();
    Platform::ScenarioRunner runner(app.engine());
    app.services().setSystemLanguage("en");
    auto result = runner.runText("frames 2\nclick @bSbuscarUsuario\nframes 2\nexpect visible Ana\n"
                                 "expect hidden avisoBaseDatos\n",
        "steps");
    EXPECT_TRUE(result.ok) << result.message;
}

TEST(BaseDeDatosEnPantalla, ABusyDatabaseShowsItsNoticeUntilTheScreenStartsAgainAfterTheLock)
{
    Pantalla p;
    p.paciente("Ana");
    SQLite::Database holder(dbPath(p), SQLite::OPEN_READWRITE);
    holder.exec("BEGIN EXCLUSIVE");
    // The lock is already held here, so it is the opening itself that meets it.
    reabrirComoAlArrancar(p, 50);
    // A list that could not be read is not an empty one, so sinPacientes stays hidden and no
    // patient can be created. A busy file is not a damaged one either, so no new database is
    // offered.
    p.pasos("click @bSbuscarUsuario\nframes 2\nexpect scene S2buscarUsuario\nexpect visible avisoBaseDatos\n"
            "expect hidden sinPacientes\nexpect hidden Ana\nexpect disabled bScrearUsuario\n"
            "expect hidden EmpezarBaseNueva\n");
    EXPECT_NE(textoAviso(p).find("in use by another program"), std::string::npos);

    // Trying again while the lock is held changes nothing; once it ends the list shows.
    p.pasos("click Reintentar\nframes 2\nexpect visible avisoBaseDatos\n");
    holder.exec("COMMIT");
    p.pasos("click Reintentar\nframes 2\nexpect hidden avisoBaseDatos\nexpect visible Ana\n"
            "expect interactable bScrearUsuario\n");
}

TEST(BaseDeDatosEnPantalla, ALockTakenAfterStartUpIsNoInvitationToCreateTheFirstPatient)
{
    Pantalla p;
    p.paciente("Ana");
    // Unlike the test before, the database opens first and is locked afterwards, so isOpen() is
    // true and the failure shows only when the list is read.
    reabrirComoAlArrancar(p, 50);
    ASSERT_TRUE(p.db().isOpen());
    SQLite::Database holder(dbPath(p), SQLite::OPEN_READWRITE);
    holder.exec("BEGIN EXCLUSIVE");
    p.pasos("click @bSbuscarUsuario\nframes 2\nexpect scene S2buscarUsuario\nexpect hidden sinPacientes\n"
            "expect visible avisoBaseDatos\nexpect disabled bScrearUsuario\n");
    EXPECT_NE(textoAviso(p).find("in use by another program"), std::string::npos);
    holder.exec("COMMIT");
    p.pasos("click Reintentar\nframes 2\nexpect hidden avisoBaseDatos\nexpect visible Ana\n"
            "expect interactable bScrearUsuario\n");
}

TEST(BaseDeDatosEnPantalla, AFileThatCannotBeReadIsNamedSo)
{
    Pantalla p;
    // A plain file where the data folder should be: no one, root included, opens the
    // database inside it.
    Testing::writeFile(p.data.file("not-a-folder"), "x");
    p.estado().acceso = std::make_unique<AccessBBDD>(p.data.file("not-a-folder"));
    // Trying again is offered, but starting a new database is not: that choice belongs to a
    // damaged file.
    p.pasos("click @bSbuscarUsuario\nframes 2\nexpect visible avisoBaseDatos\nexpect hidden sinPacientes\n"
            "expect hidden EmpezarBaseNueva\nexpect visible Reintentar\n");
    EXPECT_NE(textoAviso(p).find("cannot be read"), std::string::npos);
}

TEST(BaseDeDatosEnPantalla, ADamagedFileIsCopiedAsideAndReplacedOnlyWhenTheClinicianChooses)
{
    Pantalla p;
    for (int i = 0; i < 120; ++i)
        p.paciente("Patient " + std::to_string(i));
    // Closed first, so that no connection has the file open while its bytes are read and replaced.
    p.db().close();
    auto whole = Testing::readFile(dbPath(p));
    // 3248 is not a multiple of any SQLite page size (512 bytes or more, in powers of two), so the
    // file now ends in the middle of a page.
    auto cut = whole.substr(0, whole.size() - 3248);
    Testing::writeFile(dbPath(p), cut);
    reabrirComoAlArrancar(p, 50);
    // The copy is made on opening, before the clinician has chosen anything.
    auto copia = p.db().damagedCopy();
    ASSERT_FALSE(copia.empty());

    p.pasos("click @bSbuscarUsuario\nframes 2\nexpect visible avisoBaseDatos\nexpect hidden sinPacientes\n"
            "expect visible EmpezarBaseNueva\n");
    EXPECT_NE(textoAviso(p).find("damaged"), std::string::npos);
    EXPECT_NE(textoAviso(p).find(copia), std::string::npos) << textoAviso(p) << " / " << copia;
    // Going elsewhere and back asks again and writes nothing into the file.
    p.pasos("click Reintentar\nframes 2\nexpect visible avisoBaseDatos\n");
    EXPECT_EQ(Testing::readFile(dbPath(p)), cut);

    p.pasos("click EmpezarBaseNueva\nframes 2\nexpect hidden avisoBaseDatos\nexpect visible sinPacientes\n");
    // The copy still holds the damaged bytes exactly, even after the new database has taken the
    // place of the file.
    EXPECT_EQ(Testing::readFile(copia), cut);
    EXPECT_GT(p.paciente("New"), 0);
}

TEST(BaseDeDatosEnPantalla, DamageFoundWhileTheListIsOpenReplacesItByTheNotice)
{
    Pantalla p;
    {
        SQLite::Database raw(dbPath(p), SQLite::OPEN_READWRITE);
        raw.exec("BEGIN");
        // The numbers run from 100 to 399, so the names are equally long and their text order is
        // their number order.
        for (int i = 0; i < 300; ++i)
            raw.exec(
                "INSERT INTO User (nombre, activo) VALUES ('Patient " + std::to_string(100 + i) + "', 1)");
        raw.exec("COMMIT");
    }
    p.pasos(
        "click @bSbuscarUsuario\nframes 2\nexpect visible \"Patient 100\"\nexpect hidden avisoBaseDatos\n");

    // Another program scribbles over the file and counts the change.
    auto bytes = Testing::readFile(dbPath(p));
    // The first 4196 bytes are left alone, so the 100-byte SQLite header stays readable; after
    // them every seventh byte is overwritten.
    for (size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    // Bytes 24 to 27 of the header are SQLite's change counter, most significant byte first.
    // Without a new value the open connection could go on using its cached pages and never see the
    // damage.
    bytes[27] = static_cast<char>(bytes[27] + 1);
    Testing::writeFile(dbPath(p), bytes);

    // Nothing is clicked: the open list has to notice the damage by itself within these frames.
    p.pasos("frames 60\nexpect visible avisoBaseDatos\nexpect visible EmpezarBaseNueva\n"
            "expect hidden \"Patient 100\"\nexpect disabled bScrearUsuario\n");
    EXPECT_NE(textoAviso(p).find("damaged"), std::string::npos) << textoAviso(p);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(Testing::readFile(dbPath(p)) == bytes) << "the damaged file was written into";
}

TEST(BaseDeDatosEnPantalla, TheFormTellsADuplicateNameFromAStorageFailureAndKeepsWhatWasTyped)
{
    Pantalla p;
    p.paciente("Ana López");
    p.pasos("click @bSbuscarUsuario\nframes 2\nclick @bScrearUsuario\nframes 2\n");

    // In turn: a space at the end, a no-break space, an o with a combining accent in place of the
    // single letter, and a zero-width space in front. Each must count as the stored name.
    for (std::string lookalike : { "Ana López ", "Ana\u00a0López", "Ana Lo\u0301pez", "\u200bAna López" }) {
        rellenarForm(p, lookalike);
        p.pasos("click bSiguiente\nframes 2\nexpect scene S2crearUsuario\nexpect visible nombreRepetido\n"
                "expect hidden errorGuardar\n");
        // Hidden by hand, so that the next turn cannot pass on the notice left by this one.
        p.objeto("nombreRepetido").setActive(false);
    }
    // Nothing visible is no name.
    rellenarForm(p, "\u200b\u00a0 ");
    p.pasos("click bSiguiente\nframes 2\nexpect visible faltanCampos\nexpect hidden nombreRepetido\n");
    p.objeto("faltanCampos").setActive(false);

    // Another program in the middle of a write keeps this one from storing anything.
    SQLite::Database holder(dbPath(p), SQLite::OPEN_READWRITE);
    // An immediate transaction takes the write lock but still lets others read. The name check
    // therefore works and only the storing fails, which must give errorGuardar and not
    // nombreRepetido.
    holder.exec("BEGIN IMMEDIATE");
    reabrirComoAlArrancar(p, 50);
    rellenarForm(p, "  Juan\u202e ");
    p.pasos("click bSiguiente\nframes 2\nexpect scene S2crearUsuario\nexpect visible errorGuardar\n"
            "expect hidden nombreRepetido\n");
    EXPECT_NE(
        p.de<ScrearUsuario>("Canvas").textoErrorGuardar->text().find("could not be saved"), std::string::npos)
        << p.de<ScrearUsuario>("Canvas").textoErrorGuardar->text();
    // The field keeps the spaces and the invisible direction mark as typed; only the stored name
    // is cleaned, as the last check shows.
    EXPECT_EQ(p.de<InputField>("campoNombre").text(), "  Juan\u202e ");

    holder.exec("ROLLBACK");
    // The same form is sent again without typing anything, now that the lock is gone.
    p.pasos("click bSiguiente\nwait 0.5\nexpect scene S2buscarUsuario\nexpect visible Juan\n");
    auto nombres = p.db().listarUsuarios();
    // Ana López and Juan: the refused attempts left no row behind.
    ASSERT_EQ(nombres.size(), 2u);
    EXPECT_EQ(nombres[1].nombre, "Juan");
}

TEST(BaseDeDatosEnPantalla, AReadOnlyOrFullFileSystemGivesTheStorageNoticeOnTheForm)
{
    for (bool lleno : { false, true }) {
        SCOPED_TRACE(lleno ? "full" : "read-only");
        Testing::TempDir raiz;
        // Declared before the application, so it is destroyed after it and the database is closed
        // by then.
        Testing::SmallMount disco(raiz.file("datos"), "size=512k");
        if (!disco.mounted)
            GTEST_SKIP() << "this machine does not let the test mount a file system";
        {
            AccessBBDD db(disco.path);
            db.createUser("Ana", "1/1/1970", 1, "", "", "", 1, 0);
        }
        // A file system is only made read-only while nothing writes to it.
        if (!lleno) {
            ASSERT_TRUE(disco.remountReadOnly());
        }
        Application app({ disco.path, "", true });
        Platform::ScenarioRunner runner(app.engine());
        app.services().setSystemLanguage("en");
        auto pasos = [&runner](std::string const& texto) {
            auto r = runner.runText(texto, "steps");
            EXPECT_TRUE(r.ok) << r.message;
        };
        pasos("frames 2\nclick @bSbuscarUsuario\nframes 2\nclick @bScrearUsuario\nframes 2\n");
        // The disk is filled only once the form is open, while the read-only round already starts
        // the program on a disk it cannot write to.
        if (lleno)
            disco.fill();
        pasos("type campoNombre \"Juan\"\nselect ddDia 12\nselect ddMes 3\nselect ddAnyo 5\nselect ddSexo 2\n"
              "click bSiguiente\nframes 2\nexpect scene S2crearUsuario\nexpect visible errorGuardar\n"
              "expect hidden nombreRepetido\n");
        // The name check still tells a duplicate where nothing can be written.
        pasos("click OcultarAviso(errorGuardar)\ntype campoNombre \"Ana \"\nclick bSiguiente\nframes 2\n"
              "expect visible nombreRepetido\nexpect hidden errorGuardar\n");
        auto nombres = EstadoJuego::estadoJuego->acceso->listarUsuarios();
        ASSERT_EQ(nombres.size(), 1u);
        EXPECT_EQ(nombres[0].nombre, "Ana");
    }
}
