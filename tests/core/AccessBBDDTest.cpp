/*
 * Checks what AccessBBDD does in ordinary use: making and upgrading the schema, storing and
 * reading patients, sessions and runs, and deleting patients for a while or for good. A test
 * writes through the class and then reads the file through a separate raw connection, so that what
 * is compared is what was committed and not what the class remembers. The raw connection also
 * plants states the class would not make itself, such as old schemas, edited texts or a trigger
 * that refuses a deletion. Failures are judged by return values, the log and the rows left
 * untouched.
 */
#include "core/AccessBBDD.h"

#include "platform/services/Log.h"
#include "support/TestSupport.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture object for each test, so each has a folder of its own and ids
// start again from 1.
class AccessBBDDTest : public ::testing::Test {
protected:
    std::string dbPath() const { return dir.file("dudodacionManos.db"); }

    // A second, independent connection to look at what was really stored.
    SQLite::Database raw() const { return SQLite::Database(dbPath(), SQLite::OPEN_READWRITE); }

    // Gives every value as text, so the integer 0 and the text '0' both come out as "0"; a test
    // that cares asks for typeof. NULL comes out as the word "NULL", and no rows give an empty
    // result.
    std::vector<std::vector<std::string>> rows(std::string const& sql) const
    {
        // Declared before the statement so that it is destroyed after it: a statement must not
        // outlive its connection.
        auto db = raw();
        SQLite::Statement query(db, sql);
        std::vector<std::vector<std::string>> result;
        while (query.executeStep()) {
            std::vector<std::string> row;
            for (int i = 0; i < query.getColumnCount(); ++i)
                row.push_back(query.getColumn(i).isNull() ? "NULL" : query.getColumn(i).getString());
            result.push_back(row);
        }
        return result;
    }

    // The name is all that varies, so a result of -1 on a working file means that the name was
    // refused.
    int addUser(AccessBBDD& db, std::string const& nombre)
    {
        return db.createUser(nombre, "1/2/1950", 1, "", "", "01/01/2024 10:00", 1, 0);
    }

    Testing::TempDir dir;
};

using Rows = std::vector<std::vector<std::string>>;

} // namespace

TEST_F(AccessBBDDTest, FreshInstallationCreatesTheSchemaAndSettingsRow)
{
    Platform::Log::beginCapture();
    {
        AccessBBDD db(dir.path().string());
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(db.readLenguage(), 0);
    }
    // Making a new file is not an upgrade, and no schema version is mentioned. The block has
    // closed the connection by now.
    EXPECT_FALSE(Platform::Log::contains("schema version"));
    // Compares the stored CREATE texts themselves, in the order the tables were made, so a change
    // of spacing in the schema is enough to fail it. SQLite makes sqlite_sequence on its own for
    // AUTOINCREMENT, hence its exclusion.
    EXPECT_EQ(
        rows("select sql from sqlite_master where type='table' and name != 'sqlite_sequence' order by rowid"),
        (Rows {
            { "CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, "
              "fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo "
              "INTEGER, actualizado INTEGER)" },
            { "CREATE TABLE Sesion(idSesion INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, idUser INTEGER, "
              "listaDeJuegos TEXT, brazo TEXT, pathCSV TEXT, observaciones TEXT, finalizado TEXT, fecha "
              "TEXT, "
              "actualizado INTEGER)" },
            { "CREATE TABLE Ejercicio(idEjercicio INTEGER, idSesion INTEGER, resultados TEXT, actualizado "
              "INTEGER)" },
            { "CREATE TABLE Ajustes(idioma INTEGER, version INTEGER)" },
            // Beside the four: each run's quality figures, the rowids its log takes and the log
            // (read through the view TouchEvent).
            { "CREATE TABLE RunQuality(run INTEGER PRIMARY KEY, stalledFrames INTEGER, longestStallMs REAL, "
              "density REAL, densitySource TEXT, ignoredTouches INTEGER, fingertips INTEGER)" },
            { "CREATE TABLE TouchEventSpan(run INTEGER PRIMARY KEY, firstRowid INTEGER NOT NULL, lastRowid "
              "INTEGER NOT NULL)" },
            { "CREATE TABLE TouchEventData(run INTEGER, finger INTEGER, phase INTEGER, x REAL, y REAL, t REAL, "
              "pressure REAL, size REAL)" } }));
    EXPECT_EQ(rows("select idioma, version from Ajustes"), (Rows { { "0", "2" } }));

    // Opening it again finds the current version and writes nothing new.
    Platform::Log::beginCapture();
    // An opening that finds nothing to do must leave the log empty altogether, not merely free of
    // upgrade messages.
    AccessBBDD again(dir.path().string());
    EXPECT_TRUE(Platform::Log::captured().empty());
    EXPECT_TRUE(again.setLenguage(1));
    EXPECT_EQ(again.readLenguage(), 1);
}

TEST_F(AccessBBDDTest, OlderOrIncompleteFilesAreBroughtToTheCurrentSchemaKeepingTheirRows)
{
    // The setup SQL builds the file as it is found, and ajustes is the language and version
    // expected after opening it.
    struct Case {
        char const* name;
        char const* setup;
        Rows ajustes;
    };
    // The first case stores language 1 and expects it kept, { 1, 2 }. The others have no settings
    // row to keep, so they expect the default language, { 0, 2 }. The first also has a User table
    // without the actualizado column.
    Case const cases[] = {
        { "version 1 with an older patient table",
            "CREATE TABLE Ajustes(idioma INTEGER, version INTEGER);"
            "insert into Ajustes values (1, 1);"
            "CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, "
            "fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo "
            "INTEGER);"
            "insert into User (nombre, activo) values ('Kept Patient', 1);",
            { { "1", "2" } } },
        { "no settings table",
            "CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, "
            "fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo "
            "INTEGER, "
            "actualizado INTEGER);"
            "insert into User (nombre, activo) values ('Kept Patient', 1);",
            { { "0", "2" } } },
        { "empty settings table",
            "CREATE TABLE Ajustes(idioma INTEGER, version INTEGER);"
            "CREATE TABLE User(idUser INTEGER UNIQUE PRIMARY KEY AUTOINCREMENT, nombre TEXT UNIQUE, "
            "fechaNacimiento TEXT, sexo INTEGER, fecha TEXT, patologia TEXT, observaciones TEXT, activo "
            "INTEGER, "
            "actualizado INTEGER);"
            "insert into User (nombre, activo) values ('Kept Patient', 1);",
            { { "0", "2" } } },
        { "empty file", "", { { "0", "2" } } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dbPath());
        // Leaves a file of zero bytes in place, which is not the same as no file: unlike a fresh
        // installation, it is logged as brought to version 2.
        Testing::writeFile(dbPath(), "");
        if (*c.setup)
            raw().exec(c.setup);

        Platform::Log::beginCapture();
        {
            AccessBBDD db(dir.path().string());
            EXPECT_TRUE(Platform::Log::contains("it is brought to version 2"));
            ASSERT_TRUE(db.isOpen());
            auto users = db.listarUsuarios();
            // The last case has no setup and so no patient to keep; for it only the writes that
            // follow count.
            if (*c.setup) {
                ASSERT_EQ(users.size(), 1u);
                EXPECT_EQ(users[0].nombre, "Kept Patient");
            }
            EXPECT_GT(addUser(db, "New Patient"), 0);
            // Patient 1 exists in every case: the kept one where there was one, otherwise the
            // patient just added. These writes prove that the tables missing from the setup were
            // made.
            int sesion = db.createSesion("1", "0;", "D", 0, "01/01/2024 10:00", 0);
            EXPECT_GT(sesion, 0);
            EXPECT_TRUE(db.createEjercicio(Ejercicio(0, sesion, "1;1;0;0;"), 0));
        }
        EXPECT_EQ(rows("select idioma, version from Ajustes"), c.ajustes);

        Platform::Log::beginCapture();
        // The upgrade has to be stored for good: a second opening finds version 2 and does not
        // begin it again.
        AccessBBDD reopened(dir.path().string());
        EXPECT_FALSE(Platform::Log::contains("schema version"));
    }
}

TEST_F(AccessBBDDTest, AFileThatIsNotADatabaseIsLeftAloneAndEveryOperationFails)
{
    std::string const content = "These are my notes, not a database.\n";
    Testing::writeFile(dbPath(), content);
    Platform::Log::beginCapture();
    {
        AccessBBDD db(dir.path().string());
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(db.openState(), AccessBBDD::OpenState::Damaged);
        EXPECT_TRUE(Platform::Log::contains("is damaged"));
        EXPECT_EQ(Testing::readFile(db.damagedCopy()), content);
        EXPECT_FALSE(Platform::Log::contains("schema version"));

        // From here on each operation is called on the file that could not be opened. Those that
        // give a number answer -1, those that report success answer false, and the reads come back
        // empty, so a caller needs no check beforehand.
        EXPECT_EQ(db.readLenguage(), -1);
        EXPECT_FALSE(db.setLenguage(1));
        EXPECT_EQ(addUser(db, "Ana"), -1);
        EXPECT_FALSE(db.UpdateUser("Ana", "", 1, "", "", "", 1, 1, 1));
        EXPECT_FALSE(db.BorrarUsuario(1));
        EXPECT_TRUE(db.listarUsuarios().empty());
        EXPECT_EQ(db.createSesion("1", "0;", "D", 0, "", 0), -1);
        EXPECT_TRUE(db.selectSesion(1).empty());
        EXPECT_EQ(db.selectPath(1), "");
        EXPECT_FALSE(db.setPath("/x.csv", 1));
        EXPECT_FALSE(db.setObservaciones("x", 1));
        EXPECT_FALSE(db.setFinalizado(1));
        EXPECT_FALSE(db.createEjercicio(Ejercicio(0, 1, "1;"), 0));
        EXPECT_FALSE(db.deleteEjercicios(1, 0));
        EXPECT_TRUE(db.selectEjercicio(1, 0).empty());
        EXPECT_TRUE(db.selectEjercicio(1).empty());
        db.close();
    }
    // The notes are untouched after the close. A journal left beside them would matter too, as
    // SQLite may apply one to the file it belongs to at the next opening.
    EXPECT_EQ(Testing::readFile(dbPath()), content);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-journal"));
}

TEST_F(AccessBBDDTest, AFolderThatCannotHoldTheFileGivesFailureValues)
{
    // A plain file where the folder should be: no one, root included, can create inside it.
    Testing::writeFile(dir.file("not-a-folder"), "x");
    Platform::Log::beginCapture();
    AccessBBDD db(dir.file("not-a-folder"));
    EXPECT_FALSE(db.isOpen());
    // Told apart from Damaged, since there is no database here to copy aside or replace. The
    // obstacle stays, so trying again fails too.
    EXPECT_EQ(db.openState(), AccessBBDD::OpenState::Unreadable);
    EXPECT_FALSE(db.reopen());
    EXPECT_TRUE(Platform::Log::contains("cannot open"));
    EXPECT_EQ(db.readLenguage(), -1);
    EXPECT_EQ(addUser(db, "Ana"), -1);
    EXPECT_TRUE(db.listarUsuarios().empty());
}

TEST_F(AccessBBDDTest, TextsComeBackExactlyAsGiven)
{
    AccessBBDD db(dir.path().string());
    // Pasted into an SQL text, the quote would end the value and the rest would run as statements.
    // It comes back whole only if texts are handed over as values.
    std::string const nombre = "O'Brien; DROP TABLE User; --";
    std::string const patologia = "\"quoted\" 'single' ;;";
    std::string const observaciones = "Ñandú, 日本語, Ελληνικά, 'it''s'";
    int id = db.createUser(nombre, "3/12/1960", 2, patologia, observaciones, "01/01/2024 10:00", 1, 0);
    ASSERT_GT(id, 0);

    auto users = db.listarUsuarios();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].idUser, id);
    EXPECT_EQ(users[0].nombre, nombre);
    EXPECT_EQ(users[0].patologia, patologia);
    EXPECT_EQ(users[0].observaciones, observaciones);
    EXPECT_EQ(users[0].sexo, 2);
    EXPECT_EQ(users[0].fechaNacimiento, "3/12/1960");

    int sesion = db.createSesion(std::to_string(id), "0;4;", "I", 0, "02/01/2024 11:30", 0);
    // The semicolon is also what separates the items of a game list or a result, so a path that
    // contains one must not be split or cut there.
    std::string const path = "/data/Dudodation_O'Brien; x;02-01-2024.csv";
    // The column is NULL until a path is set, and this reads as an empty text.
    EXPECT_EQ(db.selectPath(sesion), "");
    EXPECT_TRUE(db.setPath(path, sesion));
    EXPECT_EQ(db.selectPath(sesion), path);
    EXPECT_TRUE(db.setObservaciones(observaciones, sesion));
    EXPECT_EQ(rows("select observaciones from Sesion"), (Rows { { observaciones } }));

    // The first path holds a semicolon of its own, so splitting the text and joining it again by
    // items could not be relied on. The stored text is therefore compared whole.
    std::string const grafo = "1;1;1;1;1;1;1;1;1;1;1;1;1;/d/O'Brien;M.png;/d/3.png;/d/S.png;/d/E.png;";
    ASSERT_TRUE(db.createEjercicio(Ejercicio(4, sesion, grafo), 0));
    auto stored = db.selectEjercicio(sesion, 4);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].stringResultados, grafo);
}

// The file is edited behind the class, so the cleaning has to happen on reading. The SQL literal
// is broken in two after \xAE because the "de" of "derecho" are hexadecimal digits, which C++
// would take into the escape.
TEST_F(AccessBBDDTest, PathologyAndObservationsEditedInTheFileAreReadCleanedAsNamesAre)
{
    AccessBBDD db(dir.path().string());
    int id = db.createUser("Ana", "3/12/1960", 2, "", "", "01/01/2024 10:00", 1, 0);
    ASSERT_GT(id, 0);
    // A right-to-left override (U+202E) and a zero-width space (U+200B), as only an
    // edited file holds them; the observations keep their line break.
    raw().exec("update User set patologia = 'Ictus \xE2\x80\xAE"
               "derecho', "
               "observaciones = ' primera\xE2\x80\x8B' || char(10) || 'segunda ' where idUser = "
        + std::to_string(id));
    auto listed = db.listarUsuarios();
    ASSERT_EQ(listed.size(), 1u);
    // The list and the single lookup are two ways to the same row, and both have to give the
    // cleaned texts. The lookup may find nothing, so it is tested before it is used.
    auto selected = db.selectUsuario(id);
    ASSERT_TRUE(selected);
    for (auto const& u : { listed[0], *selected }) {
        EXPECT_EQ(u.patologia, "Ictus derecho");
        // Blanks at the ends go, as does the zero-width space, while the line break between the
        // two words stays.
        EXPECT_EQ(u.observaciones, "primera\nsegunda");
    }
}

TEST_F(AccessBBDDTest, PatientNamesAreUniqueCaseSensitiveAndListedByName)
{
    AccessBBDD db(dir.path().string());
    int ana = addUser(db, "ana");
    int anaUpper = addUser(db, "Ana");
    int bob = addUser(db, "Bob");
    EXPECT_GT(ana, 0);
    // Ids rise in the order of creation, which the comparison of the list order further down shows
    // to be independent of them.
    EXPECT_GT(anaUpper, ana);
    EXPECT_GT(bob, anaUpper);

    Platform::Log::beginCapture();
    EXPECT_EQ(db.createUser("Ana", "9/9/1999", 0, "other", "other", "", 1, 0), -1);
    EXPECT_TRUE(Platform::Log::contains("createUser"));
    // Still three rows with Bob's id the highest, so the refused patient neither replaced Ana nor
    // added a row.
    EXPECT_EQ(rows("select count(*), max(idUser) from User"), (Rows { { "3", std::to_string(bob) } }));

    // Only active patients are listed.
    db.createUser("Hidden", "", 0, "", "", "", 0, 0);
    std::vector<std::string> names;
    for (auto const& u : db.listarUsuarios())
        names.push_back(u.nombre);
    // Names are compared by character code, capitals first: A is 65, B is 66 and a is 97. So "ana"
    // comes last although it was stored first.
    EXPECT_EQ(names, (std::vector<std::string> { "Ana", "Bob", "ana" }));
}

TEST_F(AccessBBDDTest, UpdateUserWritesTheEditableFieldsOnly)
{
    AccessBBDD db(dir.path().string());
    int id = addUser(db, "Ana");
    int other = addUser(db, "Bob");
    // Passes 0 for activo and 1 for actualizado, yet the row keeps the 1 and 0 it was created
    // with. An edit therefore cannot take a patient off the list.
    EXPECT_TRUE(db.UpdateUser("Ana María", "4/5/1961", 0, "artritis", "notas", "03/03/2024 09:15", 0, 1, id));
    EXPECT_EQ(
        rows(
            "select nombre, fechaNacimiento, sexo, patologia, observaciones, fecha, activo, actualizado from "
            "User where idUser = "
            + std::to_string(id)),
        (Rows { { "Ana María", "4/5/1961", "0", "artritis", "notas", "03/03/2024 09:15", "1", "0" } }));

    EXPECT_FALSE(db.UpdateUser("Bob", "", 0, "", "", "", 1, 1, id));
    EXPECT_EQ(rows("select nombre from User where idUser = " + std::to_string(other)), (Rows { { "Bob" } }));

    // A patient that is gone changes no row: that is no success.
    EXPECT_FALSE(db.UpdateUser("Carla", "", 0, "", "", "", 1, 1, other + 100));
    EXPECT_EQ(db.lastWriteFailure(), AccessBBDD::WriteFailure::PatientGone);
    EXPECT_EQ(rows("select count(*) from User"), (Rows { { "2" } }));
}

TEST_F(AccessBBDDTest, SessionsAreStoredAndOnlyFinishedOnesListedNewestFirst)
{
    AccessBBDD db(dir.path().string());
    int ana = addUser(db, "Ana");
    int bob = addUser(db, "Bob");
    int first = db.createSesion(std::to_string(ana), "0;1;", "D", 0, "01/02/2024 10:00", 0);
    int second = db.createSesion(std::to_string(ana), "3;", "I", 0, "02/02/2024 10:00", 0);
    // Left out of the finishing loop below, so that Ana has one session that must not be listed.
    int unfinished = db.createSesion(std::to_string(ana), "5;", "D", 0, "03/02/2024 10:00", 0);
    int bobs = db.createSesion(std::to_string(bob), "2;", "D", 0, "04/02/2024 10:00", 0);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(unfinished, second);
    EXPECT_GT(bobs, unfinished);

    // Shows how a new session starts: no path, a single blank as observations, and the finished
    // mark as the text "0" rather than a number, which typeof confirms.
    EXPECT_EQ(
        rows("select idUser, listaDeJuegos, brazo, pathCSV, observaciones, finalizado, typeof(finalizado), "
             "fecha, actualizado from Sesion where idSesion = "
            + std::to_string(first)),
        (Rows { { std::to_string(ana), "0;1;", "D", "NULL", " ", "0", "text", "01/02/2024 10:00", "0" } }));

    EXPECT_TRUE(db.selectSesion(ana).empty());
    for (int id : { first, second, bobs })
        EXPECT_TRUE(db.setFinalizado(id));
    auto listed = db.selectSesion(ana);
    // Two of the four remain: the third is not finished and the fourth is Bob's, although
    // finished. The second session comes before the first, being the newer.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].idSesion, second);
    EXPECT_EQ(listed[0].fecha, "02/02/2024 10:00");
    EXPECT_EQ(listed[1].idSesion, first);

    Platform::Log::beginCapture();
    // The patient's id arrives as text. One that is not a number is refused with -1, and the log
    // quotes it so that the caller's mistake can be found.
    EXPECT_EQ(db.createSesion("abc", "0;", "D", 0, "", 0), -1);
    EXPECT_TRUE(Platform::Log::contains("\"abc\""));
}

TEST_F(AccessBBDDTest, ExerciseRowsAreSelectedInStorageOrderAndDeletedPerExercise)
{
    AccessBBDD db(dir.path().string());
    int sesion = db.createSesion(std::to_string(addUser(db, "Ana")), "0;3;", "D", 0, "", 0);
    // An id that no session has. Runs can be stored under it all the same, so the row serves to
    // show that a deletion keeps to its own session.
    int otherSesion = sesion + 1000;
    for (char const* results : { "1;1;0.5;0.5;", "2;1;0.25;0.25;", "3;1;0.1;0.1;" })
        ASSERT_TRUE(db.createEjercicio(Ejercicio(0, sesion, results), 0));
    ASSERT_TRUE(db.createEjercicio(Ejercicio(3, sesion, "2.5;10;1;0.7;"), 0));
    ASSERT_TRUE(db.createEjercicio(Ejercicio(0, otherSesion, "9;1;0;0;"), 0));

    auto tapping = db.selectEjercicio(sesion, 0);
    ASSERT_EQ(tapping.size(), 3u);
    EXPECT_EQ(tapping[0].stringResultados, "1;1;0.5;0.5;");
    // The text "3;1;0.1;0.1;" is read into four floats. They can be compared exactly, as 0.1f is
    // the same nearest float on both sides.
    EXPECT_EQ(tapping[2].resultados, (std::vector<float> { 3, 1, 0.1f, 0.1f }));
    EXPECT_EQ(tapping[1].idSesion, sesion);
    EXPECT_EQ(db.selectEjercicio(sesion).size(), 4u);

    // Removes the three rows of exercise 0 in this session. Exercise 3 of the same session stays,
    // and so does exercise 0 of the other session.
    EXPECT_TRUE(db.deleteEjercicios(sesion, 0));
    auto left = db.selectEjercicio(sesion);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].idEjercicio, 3);
    EXPECT_EQ(left[0].resultados, (std::vector<float> { 2.5f, 10, 1, 0.7f }));
    EXPECT_EQ(db.selectEjercicio(otherSesion, 0).size(), 1u);
}

TEST_F(AccessBBDDTest, OneSavedRunIsDeletedByItsRowidWithinItsSessionOnly)
{
    AccessBBDD db(dir.path().string());
    int sesion = db.createSesion(std::to_string(addUser(db, "Ana")), "0;", "D", 0, "", 0);
    int otra = db.createSesion(std::to_string(addUser(db, "Bob")), "0;", "D", 0, "", 0);
    // createEjercicio gives back the rowid of the new row. The table has no unique key of its own,
    // and idEjercicio names the exercise, so the rowid is what singles out one run.
    long long primera = db.createEjercicio(Ejercicio(0, sesion, "10;1;"), 0);
    long long segunda = db.createEjercicio(Ejercicio(0, sesion, "14;1;"), 0);
    long long deOtra = db.createEjercicio(Ejercicio(0, otra, "9;1;"), 0);

    Platform::Log::beginCapture();
    // The rowid exists but under another session, so both have to match. Otherwise a mistaken id
    // would delete another patient's result.
    EXPECT_FALSE(db.deleteEjercicio(sesion, deOtra))
        << "another session's run is not this session's to delete";
    EXPECT_FALSE(db.deleteEjercicio(sesion, segunda + 100));
    EXPECT_TRUE(Platform::Log::contains("holds no run"));
    EXPECT_TRUE(db.deleteEjercicio(sesion, primera));
    EXPECT_EQ(rows("select rowid, resultados from Ejercicio order by rowid"),
        (Rows { { std::to_string(segunda), "14;1;" }, { std::to_string(deOtra), "9;1;" } }));
    // The row is gone, so a second call finds nothing and says so, unlike BorrarUsuario, which
    // takes an absent patient as done.
    EXPECT_FALSE(db.deleteEjercicio(sesion, primera)) << "deleted once";
}

TEST_F(AccessBBDDTest, DeletingAPatientRemovesTheirSessionsAndResultsOnly)
{
    AccessBBDD db(dir.path().string());
    int ana = addUser(db, "Ana");
    int bob = addUser(db, "Bob");
    // A run carries the id of its session and not that of its patient, so the deletion has to
    // reach runs through Ana's sessions. Bob's single run shows that it goes no further.
    int anaSesion = db.createSesion(std::to_string(ana), "0;", "D", 0, "", 0);
    int bobSesion = db.createSesion(std::to_string(bob), "0;", "D", 0, "", 0);
    db.createEjercicio(Ejercicio(0, anaSesion, "1;1;0;0;"), 0);
    db.createEjercicio(Ejercicio(1, anaSesion, "1;1;1;1;1;1;1;1;1;1;0;"), 0);
    db.createEjercicio(Ejercicio(0, bobSesion, "2;1;0;0;"), 0);

    EXPECT_TRUE(db.BorrarUsuario(ana));
    EXPECT_EQ(rows("select nombre from User"), (Rows { { "Bob" } }));
    EXPECT_EQ(rows("select idSesion from Sesion"), (Rows { { std::to_string(bobSesion) } }));
    EXPECT_EQ(rows("select resultados from Ejercicio"), (Rows { { "2;1;0;0;" } }));
    // A patient who is not there is no failure.
    EXPECT_TRUE(db.BorrarUsuario(ana));
}

TEST_F(AccessBBDDTest, DeletingAPatientIsAllOrNothing)
{
    AccessBBDD db(dir.path().string());
    int ana = addUser(db, "Ana");
    int sesion = db.createSesion(std::to_string(ana), "0;", "D", 0, "", 0);
    db.createEjercicio(Ejercicio(0, sesion, "1;1;0;0;"), 0);
    // The trigger makes any deletion of a run fail, so the patient cannot be removed completely.
    // Patient, session and run must then all still be there, which takes one transaction around
    // the three tables.
    raw().exec("CREATE TRIGGER keepResults BEFORE DELETE ON Ejercicio BEGIN SELECT RAISE(ABORT, 'x'); END;");

    Platform::Log::beginCapture();
    EXPECT_FALSE(db.BorrarUsuario(ana));
    EXPECT_TRUE(Platform::Log::contains("BorrarUsuario"));
    EXPECT_EQ(rows("select idUser from User"), (Rows { { std::to_string(ana) } }));
    EXPECT_EQ(rows("select idSesion from Sesion"), (Rows { { std::to_string(sesion) } }));
    EXPECT_EQ(rows("select count(*) from Ejercicio"), (Rows { { "1" } }));

    // The connection is still usable afterwards: no transaction was left open.
    raw().exec("DROP TRIGGER keepResults");
    // Succeeds on the same connection once the trigger is gone, so the earlier failure was undone
    // in full.
    EXPECT_TRUE(db.BorrarUsuario(ana));
    EXPECT_EQ(rows("select count(*) from User"), (Rows { { "0" } }));
}

TEST_F(AccessBBDDTest, CloseIsIdempotentAndEndsEveryOperation)
{
    AccessBBDD db(dir.path().string());
    db.close();
    db.close();
    EXPECT_FALSE(db.isOpen());
    Platform::Log::beginCapture();
    EXPECT_EQ(db.readLenguage(), -1);
    EXPECT_TRUE(Platform::Log::contains("not open"));

    // Moving a closed object gives a closed one, and assigning an open one to it makes it usable,
    // so a holder can replace its database in place.
    AccessBBDD moved(std::move(db));
    EXPECT_FALSE(moved.isOpen());
    moved = AccessBBDD(dir.path().string());
    EXPECT_EQ(moved.readLenguage(), 0);
}

namespace {

// A patient with two sessions, one finished, and three runs, one of them with a touch.
struct PacienteConSesiones {
    int idUser;
    // Session with two runs, one of which has the touch; being finished, it is the one that
    // selectSesion lists.
    int finalizada;
    // Session with one run, not marked finished.
    int abierta;
};

// The raw connection is taken by value and so is closed when the call ends. It is needed because
// the touch is written straight to the file, beside the class.
PacienteConSesiones conSesiones(AccessBBDD& db, std::string const& nombre, SQLite::Database raw)
{
    int id = db.createUser(nombre, "5/3/1950", 2, "Artrosis", "", "01/01/2024 10:00", 1, 0);
    int s1 = db.createSesion(std::to_string(id), "0;1;", "D", 0, "02/01/2024 10:00", 0);
    int s2 = db.createSesion(std::to_string(id), "0;", "I", 0, "03/01/2024 10:00", 0);
    // Its rowid is kept to tie the touch to this run.
    long long run = db.createEjercicio(Ejercicio(0, s1, "10;1;"), 0);
    db.createEjercicio(Ejercicio(1, s1, "4;6;0;0;2;1;1;0;0;1;"), 0);
    db.createEjercicio(Ejercicio(0, s2, "7;1;"), 0);
    db.setFinalizado(s1);
    raw.exec("INSERT INTO TouchEvent(run, finger, phase, x, y, t) VALUES (" + std::to_string(run)
        + ", 0, 'down', 1, 2, 3)");
    return { id, s1, s2 };
}

// 86,400,000 milliseconds. The LL suffix matters for its multiples: thirty days are 2,592,000,000,
// beyond the 2,147,483,647 of a 32-bit int.
constexpr int64_t dia = 24LL * 60 * 60 * 1000;
// 25/12/2026 12:00 UTC.
constexpr int64_t diciembre = 1798200000000LL;

} // namespace

TEST_F(AccessBBDDTest, ARecentlyDeletedPatientLeavesTheListAndComesBackWithEverySessionAndRun)
{
    AccessBBDD db(dir.path().string());
    addUser(db, "Bea");
    auto ana = conSesiones(db, "Ana", raw());
    // Whole rows are kept before the deletion, so that the comparisons after it and after the
    // restoring would show any column that changed, not just missing rows.
    auto antes = rows("select * from Sesion order by idSesion");
    auto runsAntes = rows("select rowid, * from Ejercicio order by rowid");
    // Builds the patient index before the deletion, so the checks below show that an index already
    // in use follows the change.
    ASSERT_EQ(db.patientIndex().size(), 2u);

    ASSERT_TRUE(db.deactivateUser(ana.idUser, diciembre));
    // A repeated deletion must not move the moment forward, or the thirty days would start again.
    EXPECT_FALSE(db.deactivateUser(ana.idUser, diciembre + 1)) << "already there; its moment stays";
    EXPECT_EQ(db.listarUsuarios().size(), 1u);
    ASSERT_EQ(db.patientIndex().size(), 1u);
    EXPECT_EQ(db.patientIndex().nameAt(0), "Bea");
    EXPECT_TRUE(db.patientIndex().find("ana").empty());
    // PatientNameOrder holds the sort keys behind the list. Ana's goes when she leaves it, though
    // her row in User stays.
    EXPECT_EQ(rows("select count(*) from PatientNameOrder where idUser = " + std::to_string(ana.idUser)),
        (Rows { { "0" } }))
        << "the list's stored keys hold listed patients only";
    auto borrados = db.listDeletedUsers();
    ASSERT_EQ(borrados.size(), 1u);
    EXPECT_EQ(borrados[0].nombre, "Ana");
    EXPECT_EQ(borrados[0].deletedAtMs, diciembre);
    // Counts both sessions, the unfinished one too, whereas selectSesion lists the finished one
    // alone.
    EXPECT_EQ(borrados[0].sesiones, 2);
    // Nothing of it went: the same sessions and runs, the touch log, the name still taken.
    EXPECT_EQ(rows("select * from Sesion order by idSesion"), antes);
    EXPECT_EQ(rows("select rowid, * from Ejercicio order by rowid"), runsAntes);
    EXPECT_EQ(rows("select count(*) from TouchEvent"), (Rows { { "1" } }));
    // The row is kept, so its name stays reserved. Otherwise restoring Ana could meet a second
    // patient of the same name.
    EXPECT_EQ(addUser(db, "Ana"), -1);

    ASSERT_TRUE(db.restoreUser(ana.idUser));
    EXPECT_FALSE(db.restoreUser(ana.idUser)) << "listed already";
    EXPECT_TRUE(db.listDeletedUsers().empty());
    ASSERT_EQ(db.patientIndex().size(), 2u);
    EXPECT_EQ(db.patientIndex().nameAt(0), "Ana");
    EXPECT_EQ(rows("select * from Sesion order by idSesion"), antes);
    EXPECT_EQ(rows("select rowid, * from Ejercicio order by rowid"), runsAntes);
    EXPECT_EQ(rows("select count(*) from TouchEvent"), (Rows { { "1" } }));
    // Restoring removes the noted moment as well, so a later deletion starts its own thirty days.
    EXPECT_EQ(rows("select count(*) from PatientDeleted"), (Rows { { "0" } }));
    ASSERT_EQ(db.selectSesion(ana.idUser).size(), 1u);
    // The finished mark survived: the session that was open before is still not listed, though its
    // run is there.
    EXPECT_EQ(db.selectSesion(ana.idUser)[0].idSesion, ana.finalizada);
    EXPECT_EQ(db.selectEjercicio(ana.finalizada).size(), 2u);
    EXPECT_EQ(db.selectEjercicio(ana.abierta).size(), 1u);

    // A fresh connection lists it as this one does.
    AccessBBDD otra(dir.path().string());
    // The connection above kept its index up to date as it went. A new one builds its list from
    // the file, which shows that the two agree.
    EXPECT_EQ(otra.patientIndex().size(), 2u);
}

TEST_F(AccessBBDDTest, DeletingARecentlyDeletedPatientForGoodLeavesNoRowOfIt)
{
    AccessBBDD db(dir.path().string());
    // Bea has the same sessions, runs and touch as Ana, so whatever is deleted too widely shows up
    // as a gap in her rows.
    auto bea = conSesiones(db, "Bea", raw());
    auto ana = conSesiones(db, "Ana", raw());
    ASSERT_TRUE(db.deactivateUser(ana.idUser, diciembre));
    // The arm is stored in a table of its own, PatientAffectedArm, which the deletion has to clear
    // together with those of sessions, runs, touches and the noted moment.
    ASSERT_TRUE(db.setAffectedArm(ana.idUser, "I"));
    ASSERT_TRUE(db.BorrarUsuario(ana.idUser));
    std::string const deAna = std::to_string(ana.idUser);
    EXPECT_EQ(rows("select nombre from User"), (Rows { { "Bea" } }));
    EXPECT_EQ(rows("select count(*) from Sesion where idUser = " + deAna), (Rows { { "0" } }));
    EXPECT_EQ(rows("select count(*) from Ejercicio where idSesion in (" + std::to_string(ana.finalizada)
                  + ", " + std::to_string(ana.abierta) + ")"),
        (Rows { { "0" } }));
    EXPECT_EQ(rows("select count(*) from Ejercicio"), (Rows { { "3" } })) << "Bea's three runs";
    EXPECT_EQ(rows("select count(*) from TouchEvent"), (Rows { { "1" } })) << "Bea's touch";
    EXPECT_EQ(rows("select count(*) from PatientDeleted"), (Rows { { "0" } }));
    EXPECT_EQ(rows("select count(*) from PatientAffectedArm"), (Rows { { "0" } }));
    EXPECT_TRUE(db.listDeletedUsers().empty());
    // Unlike after deactivateUser, the row itself is gone, and with it the hold on the name.
    EXPECT_GT(addUser(db, "Ana"), 0) << "the name is free again";
    (void)bea;
}

TEST_F(AccessBBDDTest, RecentlyDeletedPatientsAreDeletedForGoodAfterThirtyDaysAndNotBefore)
{
    AccessBBDD db(dir.path().string());
    addUser(db, "Listed");
    auto ana = conSesiones(db, "Ana", raw());
    int bob = addUser(db, "Bob");
    int eva = addUser(db, "Eva");
    // Exactly thirty days before the moment given to the purge, so Ana is due. One millisecond
    // less, as for Bob, is not enough.
    ASSERT_TRUE(db.deactivateUser(ana.idUser, diciembre - 30 * dia));
    ASSERT_TRUE(db.deactivateUser(bob, diciembre - 30 * dia + 1));
    // Made inactive by another program, with no moment noted: it starts waiting now.
    raw().exec("UPDATE User SET activo = 0 WHERE idUser = " + std::to_string(eva));

    // purgeDeletedUsers is given the path and the present moment and needs no AccessBBDD object.
    // With the moment passed in, the thirty days can be tested without waiting.
    std::string const path = dir.file("dudodacionManos.db");
    // Thirty days to the millisecond for Ana; Bob has one millisecond to go.
    EXPECT_EQ(AccessBBDD::purgeDeletedUsers(path, diciembre), 1);
    EXPECT_EQ(rows("select nombre from User order by nombre"), (Rows { { "Bob" }, { "Eva" }, { "Listed" } }));
    EXPECT_EQ(rows("select count(*) from Sesion"), (Rows { { "0" } }));
    EXPECT_EQ(rows("select count(*) from Ejercicio"), (Rows { { "0" } }));
    EXPECT_EQ(rows("select count(*) from TouchEvent"), (Rows { { "0" } }));
    // Eva had no moment noted, so her age was unknown. The purge spares her and notes the moment
    // it was given, from which her thirty days count.
    EXPECT_EQ(rows("select deletedAt from PatientDeleted where idUser = " + std::to_string(eva)),
        (Rows { { std::to_string(diciembre) } }));

    EXPECT_EQ(AccessBBDD::purgeDeletedUsers(path, diciembre + 1), 1) << "Bob's thirty days are up";
    // Counted from the moment noted for Eva, this is one millisecond short, so nobody goes; the
    // next call reaches the full thirty days.
    EXPECT_EQ(AccessBBDD::purgeDeletedUsers(path, diciembre + 30 * dia - 1), 0);
    EXPECT_EQ(AccessBBDD::purgeDeletedUsers(path, diciembre + 30 * dia), 1) << "Eva, thirty days after noted";
    EXPECT_EQ(rows("select nombre from User"), (Rows { { "Listed" } }));
    EXPECT_EQ(rows("select count(*) from PatientDeleted"), (Rows { { "0" } }));
    // The program's own connection lists what is left, its index untouched by the purge.
    EXPECT_EQ(db.patientIndex().size(), 1u);
    EXPECT_TRUE(db.listDeletedUsers().empty());

    Platform::Log::beginCapture();
    // A file that cannot be opened gives -1, which a caller can tell from 0, the answer when
    // nobody was due.
    EXPECT_EQ(AccessBBDD::purgeDeletedUsers(dir.file("missing/dudodacionManos.db"), diciembre), -1);
    EXPECT_TRUE(Platform::Log::contains("purgeDeletedUsers"));
}
