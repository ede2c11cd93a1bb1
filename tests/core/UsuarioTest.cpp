/*
 * Checks the patient record Usuario, first in memory and then against a database. The plain tests
 * cover the birth date, the word for the sex, equality by name and the list of exercises. The
 * fixture tests store patients and sessions through AccessBBDD under a fixed clock, then read the
 * file with a separate SQLite connection. A patient must be stored before a session can be,
 * because the session row carries the patient's id.
 */
#include "core/Usuario.h"

#include "core/AccessBBDD.h"
#include "platform/services/Clock.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

class UsuarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gives the stored dates a known value, "05/03/2024 09:07", which also shows the zero
        // padding of day, month and hour.
        Platform::Clock::setFixed(Platform::Clock::LocalDateTime { 2024, 3, 5, 9, 7, 0 });
    }
    // The fixed time is set through a static call and outlives the fixture, so it is cleared for
    // the tests that follow.
    void TearDown() override { Platform::Clock::setFixed(std::nullopt); }

    std::string storedText(std::string const& sql)
    {
        SQLite::Database raw(dir.file("dudodacionManos.db"));
        SQLite::Statement query(raw, sql);
        // The marker keeps a missing row apart from a stored empty text, which the last check on
        // listaDeJuegos relies on.
        return query.executeStep() ? query.getColumn(0).getString() : "<no row>";
    }

    Testing::TempDir dir;
};

} // namespace

TEST(Usuario, BirthDateJoinsAndSplits)
{
    Usuario nuevo(-1, "Ana", 1, "p", "o", "7", "11", "1948");
    EXPECT_EQ(nuevo.fechaNacimiento, "7/11/1948");
    EXPECT_EQ(nuevo.idSesion, -1);

    struct Case {
        char const* fecha;
        char const* dia;
        char const* mes;
        char const* ano;
    };
    // The text is split at the slashes into at most three parts, filled from the day on: "1948"
    // alone lands in dia, and the 4 of "1/2/3/4" is dropped. fechaNacimiento keeps the text as
    // given.
    Case const cases[] = {
        { "7/11/1948", "7", "11", "1948" },
        { "7/11", "7", "11", "" },
        { "1948", "1948", "", "" },
        { "", "", "", "" },
        { "//", "", "", "" },
        { "1/2/3/4", "1", "2", "3" },
    };
    for (auto const& c : cases) {
        Usuario leido(3, "Ana", 1, "p", "o", c.fecha);
        EXPECT_EQ(leido.dia, c.dia) << c.fecha;
        EXPECT_EQ(leido.mes, c.mes) << c.fecha;
        EXPECT_EQ(leido.ano, c.ano) << c.fecha;
        EXPECT_EQ(leido.fechaNacimiento, c.fecha);
        EXPECT_EQ(leido.idSesion, -1);
    }
}

TEST(Usuario, SexAsAWordAndEqualityByExactName)
{
    Usuario man(1, "Luis", 1, "", "", "1/1/1950");
    Usuario woman(2, "ana", 0, "", "", "1/1/1950");
    Usuario other(3, "Eva", 2, "", "", "1/1/1950");
    // The argument picks the language, 0 for English and 1 for Spanish; other numbers give "none".
    // Sex 1 is male, and both 0 and 2 read as female.
    EXPECT_EQ(man.sexString(0), "Male");
    EXPECT_EQ(man.sexString(1), "Hombre");
    EXPECT_EQ(woman.sexString(0), "Female");
    EXPECT_EQ(other.sexString(1), "Mujer");
    EXPECT_EQ(man.sexString(2), "none");
    EXPECT_EQ(woman.sexString(-1), "none");

    // The name alone decides, case included: a different id and sex still match, while the same id
    // with "Ana" for "ana" does not.
    EXPECT_TRUE(woman.Equals(Usuario(9, "ana", 1, "x", "y", "")));
    EXPECT_FALSE(woman.Equals(Usuario(2, "Ana", 0, "", "", "1/1/1950")));
}

TEST_F(UsuarioTest, CreatingAPatientStoresItAndTakesItsId)
{
    AccessBBDD acceso(dir.path().string());
    Usuario ana(-1, "Ana", 0, "artrosis", "mano derecha", "7", "11", "1948");
    int id = ana.CrearUserBBDD(acceso);
    EXPECT_GT(id, 0);
    EXPECT_EQ(ana.getId(), id);
    // The closing "10" is two columns joined: activo 1 and actualizado 0.
    EXPECT_EQ(storedText("select fecha || '|' || fechaNacimiento || '|' || activo || actualizado from User"),
        "05/03/2024 09:07|7/11/1948|10");

    // A name already stored is refused even though the other details differ; the result is -1 and
    // the object keeps its id of -1.
    Usuario twin(-1, "Ana", 1, "", "", "1", "1", "1990");
    EXPECT_EQ(twin.CrearUserBBDD(acceso), -1);
    EXPECT_EQ(twin.idUser, -1);

    // Moves the clock so that the update's new fecha can be told from the one set at creation.
    Platform::Clock::setFixed(Platform::Clock::LocalDateTime { 2024, 4, 1, 18, 0, 0 });
    ana.patologia = "ninguna";
    EXPECT_TRUE(ana.UpdateUserBBDD(acceso));
    EXPECT_EQ(storedText("select patologia || '|' || fecha || '|' || actualizado from User"),
        "ninguna|01/04/2024 18:00|0");
}

TEST_F(UsuarioTest, SessionIsStoredOnlyForAStoredPatient)
{
    AccessBBDD acceso(dir.path().string());
    Usuario ana(-1, "Ana", 0, "", "", "7", "11", "1948");
    ana.setListaIDJuegos({ 1, 3 });
    ana.setBrazo("I");

    // Without a stored patient no row is written, yet the session date is already set on the
    // object.
    EXPECT_EQ(ana.CrearSesion(acceso), -1);
    EXPECT_EQ(ana.getSesion(), -1);
    EXPECT_EQ(ana.getFechaSesion(), "05/03/2024 09:07");
    EXPECT_EQ(storedText("select count(*) from Sesion"), "0");

    ana.CrearUserBBDD(acceso);
    int sesion = ana.CrearSesion(acceso);
    EXPECT_GT(sesion, 0);
    EXPECT_EQ(ana.getSesion(), sesion);
    EXPECT_EQ(storedText("select idUser || '|' || listaDeJuegos || '|' || brazo || '|' || fecha from Sesion"),
        std::to_string(ana.idUser) + "|1;3;|I|05/03/2024 09:07");

    ana.setListaIDJuegos({});
    EXPECT_GT(ana.CrearSesion(acceso), sesion);
    // Descending order puts the newest session first; its empty game list is stored as empty text.
    EXPECT_EQ(storedText("select listaDeJuegos from Sesion order by idSesion desc"), "");
}

TEST(Usuario, ExerciseListIsSharedByReference)
{
    Usuario ana(5, "Ana", 0, "", "", "1/1/1950");
    ana.setListaJuegos({ Ejercicio(0, 9), Ejercicio(4, 9) });
    auto& lista = ana.getListaJuegos();
    // The change goes through the returned reference and must show in ana's own list. The text has
    // 17 fields, and the last, "d", becomes pathEspira.
    lista[1].setResultados("1;1;1;1;1;1;1;1;1;1;1;1;1;a;b;c;d;");
    EXPECT_EQ(ana.listaJuegos[1].pathEspira, "d");
}
