/*
 * Builds whole applications on temporary data folders and checks what construction and the first
 * frames leave behind: language, texts, database, log and notices. Whatever a step reads, such as
 * files, a stored language or the system language, is put in place before that step. Several tests
 * close the application in an inner block so that the next reader finds the files as a finished
 * run left them. The state is read through the static EstadoJuego::estadoJuego, only while an
 * application of the test is alive.
 */
#include "app/Application.h"
#include "core/EstadoJuego.h"
#include "flow/ControlEjercicios.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Label.h"
#include "support/TestSupport.h"

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace Platform;

namespace {

// In a raw string the \n stays a backslash and an "n", as in a dictionary file. Turning it into a
// line break is the work of the code under test.
std::string const twoLanguages = R"(<?xml version="1.0" encoding="UTF-8"?>
<d>
  <language><title>T\nitle</title><Slogin>one\ntwo; lead</Slogin></language>
  <language><title>Título</title><Slogin>uno;dos</Slogin></language>
</d>)";

// A resources folder holding only the given dictionary.
struct Resources {
    Testing::TempDir dir;
    explicit Resources(std::string const& dictionary)
    {
        Testing::writeFile(dir.file("dictionary.xml"), dictionary);
    }
    std::string path() const { return dir.path().string(); }
};

} // namespace

// No frame is run here, so the start screen has not yet applied the device language and the values
// are those that construction alone sets.
TEST(StartUp, FreshInstallationStoresEnglishAndShowsItUntilTheStartScreenChooses)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    auto* estado = EstadoJuego::estadoJuego;
    ASSERT_NE(estado, nullptr);
    EXPECT_TRUE(std::filesystem::exists(data.file("dudodacionManos.db")));
    EXPECT_EQ(estado->leng, 0);
    // Read back from the database as well, because the language in memory could be right without
    // having been stored.
    EXPECT_EQ(estado->acceso->readLenguage(), 0);
    EXPECT_EQ(estado->title, "Marevo");
    EXPECT_EQ(estado->sLogin.rfind("Hand motor function assessment;", 0), 0u);
    EXPECT_EQ(estado->width, 1620);
    EXPECT_EQ(estado->height, 1080);
}

TEST(StartUp, LoadingTheFirstSceneAgainKeepsTheStateAndItsDatabase)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    app.services().setSystemLanguage("fr");
    auto* first = EstadoJuego::estadoJuego;
    AccessBBDD* database = first->acceso.get();
    // The name serves as a mark: it is set only in memory, so it survives the reload only if the
    // state object was neither replaced nor reset.
    first->usuarioActual.nombre = "Ana";
    app.engine().runFrames(2, 1.0 / 60);

    app.engine().loadSceneNow("S1login");
    app.engine().runFrames(2, 1.0 / 60);
    EXPECT_EQ(EstadoJuego::estadoJuego, first);
    EXPECT_EQ(first->acceso.get(), database);
    EXPECT_EQ(first->usuarioActual.nombre, "Ana");
    // Both roots are searched, since a second state could sit in the reloaded scene beside the
    // persistent one. Only their direct children are counted.
    int holders = 0;
    for (auto* root : { &app.engine().sceneRoot(), &app.engine().persistentRoot() }) {
        for (auto const& o : root->children())
            holders += o->get<EstadoJuego>() ? 1 : 0;
    }
    EXPECT_EQ(holders, 1);
}

TEST(StartUp, ChosenLanguageIsStoredAndLineBreaksApplyToEveryTextButTheTitle)
{
    Testing::TempDir data;
    Resources resources(twoLanguages);
    {
        Application app({ data.path().string(), resources.path(), true });
        auto* estado = EstadoJuego::estadoJuego;
        // The title keeps the backslash and the "n" as two characters, while the same sequence in
        // Slogin has become a real line break.
        EXPECT_EQ(estado->title, "T\\nitle");
        EXPECT_EQ(estado->sLogin, "one\ntwo; lead");
        estado->setLenguage(1);
        EXPECT_EQ(estado->sLogin, "uno;dos");
    }
    // The first application is gone by now, so language 1 can only come from the database in the
    // shared data folder.
    Application again({ data.path().string(), resources.path(), true });
    EXPECT_EQ(EstadoJuego::estadoJuego->leng, 1);
    EXPECT_EQ(EstadoJuego::estadoJuego->title, "Título");
}

TEST(StartUp, BadDictionaryOrLanguageIndexFallsBackWithALogLine)
{
    struct Case {
        char const* name;
        std::string dictionary;
        int storedLanguage;
        char const* expectedTitle;
    };
    // The first two cases have no usable title and fall back to the built-in "Marevo". In the
    // third the dictionary is good but index 7 does not exist among two languages, so the first
    // language's title is expected.
    Case const cases[] = {
        { "not XML", "<language><title>x</title>", 0, "Marevo" },
        { "missing key", "<d><language><Slogin>a</Slogin></language></d>", 0, "Marevo" },
        { "index beyond the languages", twoLanguages, 7, "T\\nitle" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        Resources resources(c.dictionary);
        {
            // The language is stored before the application starts, and the block closes this
            // connection before the application opens the same database.
            AccessBBDD db(data.path().string());
            db.setLenguage(c.storedLanguage);
        }
        // Capturing starts after the database has been prepared, so that the line expected below
        // comes from the application.
        Log::beginCapture();
        Application app({ data.path().string(), resources.path(), true });
        app.engine().runFrames(3, 1.0 / 60);
        EXPECT_EQ(app.engine().sceneName(), "S1login");
        EXPECT_EQ(EstadoJuego::estadoJuego->title, c.expectedTitle);
        EXPECT_FALSE(Log::captured().empty());
        EXPECT_GE(EstadoJuego::estadoJuego->leng, 0);
        EXPECT_LT(EstadoJuego::estadoJuego->leng, 2);
    }
}

TEST(StartUp, WithoutAReadableDictionaryTheStartScreenHasItsEnglishTextsAndANoticeNamesTheFile)
{
    struct Case {
        char const* name;
        std::optional<std::string> dictionary;
        bool resourcesFolder;
    };
    // An empty string writes a file of zero bytes, while nullopt writes none. The last case goes
    // further and names a folder that was never made.
    Case const cases[] = {
        { "malformed", std::string("<d><language><title>x</ti"), true },
        { "empty", std::string(), true },
        { "no language", std::string("<d/>"), true },
        { "missing", std::nullopt, true },
        { "no resources folder", std::nullopt, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        Testing::TempDir resources;
        std::string folder = c.resourcesFolder ? resources.path().string() : resources.file("gone");
        if (c.dictionary)
            Testing::writeFile(resources.file("dictionary.xml"), *c.dictionary);
        Application app({ data.path().string(), folder, true });
        app.engine().runFrames(3, 1.0 / 60);
        EXPECT_EQ(app.engine().sceneName(), "S1login");
        EXPECT_EQ(EstadoJuego::estadoJuego->title, "Marevo");
        EXPECT_EQ(EstadoJuego::estadoJuego->sLogin.substr(0, 30), "Hand motor function assessment");
        auto* aviso = app.engine().find("avisoDatos");
        ASSERT_NE(aviso, nullptr);
        EXPECT_TRUE(aviso->activeInHierarchy());
        auto texto = app.engine().find("avisoDatosTexto")->get<Label>()->text();
        // The notice has to give the full path, even where the folder itself does not exist.
        EXPECT_NE(texto.find(folder + "/dictionary.xml"), std::string::npos) << texto;
        auto* pacientes = app.engine().find("bSbuscarUsuario");
        ASSERT_NE(pacientes, nullptr);
        EXPECT_EQ(pacientes->getInChildren<Label>()->text(), "Patients");
    }
}

TEST(StartUp, AFileThatIsNotADatabaseIsLeftAsItIsAndTheStartScreenStillShows)
{
    Testing::TempDir data;
    std::string const junk = "this is a note, not a database\n";
    Testing::writeFile(data.file("dudodacionManos.db"), junk);
    {
        Application app({ data.path().string(), "", true });
        app.engine().runFrames(3, 1.0 / 60);
        EXPECT_EQ(app.engine().sceneName(), "S1login");
        // Calls on the unusable database must come back with -1 or an empty list, so that the
        // screens can go on without it.
        auto& db = *EstadoJuego::estadoJuego->acceso;
        EXPECT_EQ(db.readLenguage(), -1);
        EXPECT_EQ(db.createUser("Ana", "1/1/1980", 1, "", "", "01/01/2026 10:00", 1, 0), -1);
        EXPECT_TRUE(db.listarUsuarios().empty());
    }
    // Compared only after the application has closed, so a write made on closing would show up
    // too.
    EXPECT_EQ(Testing::readFile(data.file("dudodacionManos.db")), junk);
}

TEST(StartUp, ADataFolderThatCannotBeWrittenDoesNotStopTheStartScreen)
{
    // A folder below a plain file cannot be made, not even by root.
    Testing::TempDir data;
    Testing::writeFile(data.file("file"), "x");
    Application app({ data.file("file") + "/data", "", true });
    app.engine().runFrames(3, 1.0 / 60);
    EXPECT_EQ(app.engine().sceneName(), "S1login");
    EXPECT_FALSE(app.services().dataFolderWritable());
}

TEST(StartScreen, ArrivingEndsTheSessionAndFixesTheNumberFormat)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    auto& engine = app.engine();
    // These stand for a session still in progress. They are added before the first frame, in which
    // the start screen removes them.
    engine.sceneRoot().addChild("ControlEjercicios").add<ControlEjercicios>();
    engine.sceneRoot().addChild("Datos").add<DatosQueGuardar>();
    // A scene object that only shares a name, such as a patient button, is left alone.
    engine.sceneRoot().addChild("Datos");
    // The second locale is tried only if the first is not installed. With neither, setlocale
    // changes nothing and the check below says so if it fails.
    bool haveComma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "es_ES.UTF-8");
    engine.runFrames(2, 1.0 / 60);
    EXPECT_EQ(engine.find("ControlEjercicios"), nullptr);
    ASSERT_NE(engine.find("Datos"), nullptr);
    // The object found must be the bare namesake: the one that carried DatosQueGuardar is gone.
    EXPECT_EQ(engine.find("Datos")->get<DatosQueGuardar>(), nullptr);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%g", 2.5);
    EXPECT_STREQ(buffer, "2.5") << (haveComma ? "a decimal-comma locale was set"
                                              : "no decimal-comma locale here");
    EXPECT_EQ(Numbers::formatFloat(2.5f), "2.5");
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
}

TEST(StartScreen, DeviceLanguageChoosesSpanishOrEnglish)
{
    struct Case {
        char const* code;
        int language;
    };
    for (auto c : { Case { "es", 1 }, Case { "ca", 1 }, Case { "eu", 1 }, Case { "fr", 0 }, Case { "en", 0 },
             Case { "de", 0 } }) {
        SCOPED_TRACE(c.code);
        Testing::TempDir data;
        Application app({ data.path().string(), "", true });
        // Set before the first frame, because the start screen takes its language from here when
        // it starts. One frame is then enough for both the state and the database to hold it.
        app.services().setSystemLanguage(c.code);
        app.engine().runFrames(1, 1.0 / 60);
        EXPECT_EQ(EstadoJuego::estadoJuego->leng, c.language);
        EXPECT_EQ(EstadoJuego::estadoJuego->acceso->readLenguage(), c.language);
    }
}

TEST(StartUp, TheLogOfARunOpensWithWhatRanOnWhatAndWithWhichData)
{
    Testing::TempDir data;
    // Capturing must begin before the application is built, since the line in question is written
    // during construction and no frame is run.
    Log::beginCapture();
    {
        Application app({ data.path().string(), "", true });
    }
    ASSERT_FALSE(Log::captured().empty());
    auto const& first = Log::captured().front();
    EXPECT_EQ(first.rfind("Marevo: version ", 0), 0u) << first;
    for (std::string const& part : std::vector<std::string> { "; data folder " + data.path().string(),
             "; database " + data.path().string() + "/dudodacionManos.db", "; screen no window",
             "; stored density none" })
        EXPECT_NE(first.find(part), std::string::npos) << part << " in " << first;
    EXPECT_EQ(first.find("version unknown"), std::string::npos) << "the build names no commit";

    // The file has the same line, with the time and the component before it.
    std::string file = Testing::readFile(data.file("marevo.log"));
    auto line = file.substr(0, file.find('\n'));
    EXPECT_NE(line.find("] version "), std::string::npos) << line;
    EXPECT_NE(line.find(" [Marevo] "), std::string::npos) << line;
}

TEST(StartUp, ASceneThatIsNotBuiltIsRefusedWithANoticeOnTheScreen)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", true });
    auto& engine = app.engine();
    app.services().setSystemLanguage("es");
    engine.runFrames(2, 1.0 / 60);
    // The refusal is reported at once by the return value, but the notice is looked for only after
    // another frame has run.
    EXPECT_FALSE(engine.loadScene("NoSuchScene"));
    engine.runFrames(1, 1.0 / 60);
    EXPECT_EQ(engine.sceneName(), "S1login");
    auto* aviso = engine.find("avisoNoDisponible");
    ASSERT_NE(aviso, nullptr);
    EXPECT_TRUE(aviso->activeInHierarchy());
    auto* texto = engine.findComponent<Label>("avisoNoDisponibleTexto");
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->text(), "Esta parte del programa no está disponible en esta versión.");
    // It goes by itself, and the next refusal shows it again.
    engine.runFrames(5 * 60, 1.0 / 60);
    EXPECT_FALSE(aviso->activeInHierarchy());
    // The same object is checked again, so the notice is hidden and shown anew rather than
    // destroyed; 5 * 60 frames of 1/60 s made up its five seconds.
    engine.loadScene("NoSuchScene");
    engine.runFrames(1, 1.0 / 60);
    EXPECT_TRUE(aviso->activeInHierarchy());
}

TEST(StartUp, UnfinishedFilesOfAKilledRunAreRemovedFromEveryFolderTheProgramWrites)
{
    Testing::TempDir data;
    // Despite the name this is two minutes back, old enough for a leftover to count as abandoned.
    auto const minuteAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    std::vector<std::string> leftovers, kept;
    // Each folder gets three files, so that name and age are tested apart: an old .part file must
    // go, while a fresh .part file and an equally old report must stay.
    for (std::string folder : { "", "Imagenes/", "Reports_Excel/", "Reports_PDF/" }) {
        std::filesystem::create_directories(data.file(folder.empty() ? "." : folder));
        auto old = data.file(folder + ".marevo-a1B2c3.part");
        Testing::writeFile(old, "a whole PDF copy, killed at the rename");
        // The time is set after writing, because writing would make the file young again.
        std::filesystem::last_write_time(old, minuteAgo);
        leftovers.push_back(old);
        // Another copy of the program may be writing this one now.
        auto young = data.file(folder + ".marevo-d4E5f6.part");
        Testing::writeFile(young, "being written");
        kept.push_back(young);
        auto own = data.file(folder + "report.pdf");
        Testing::writeFile(own, "kept");
        std::filesystem::last_write_time(own, minuteAgo);
        kept.push_back(own);
    }
    Application app({ data.path().string(), "", true });
    for (auto const& f : leftovers)
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    for (auto const& f : kept)
        EXPECT_TRUE(std::filesystem::exists(f)) << f;
}
