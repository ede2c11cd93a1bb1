/*
 * Presses the share control of a results screen and checks what reaches the system's send
 * facility, what the notice says and what is logged. Compartir stores a patient and a session in a
 * temporary database, writes the CSV the session points to, and wires the component's fields by
 * hand before a frame runs. The tests then change one condition, press, let frames pass so that
 * the share can end, and read sender().handed(), which holds an argument list per hand-over.
 */
#include "reports/GeneralSharing.h"

#include "core/AccessBBDD.h"
#include "platform/engine/Object.h"
#include "platform/services/FileSender.h"
#include "platform/services/Log.h"
#include "platform/ui/Label.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using Platform::FileSender;
using Platform::Log;

namespace {

// A stored patient and session whose CSV path is `csv` ("" stores none), and the share
// control's component on the results screen.
struct Compartir : Testing::EngineFixture {
    std::unique_ptr<AccessBBDD> db;
    GeneralSharing* sharing { nullptr };
    Platform::Object* notice { nullptr };
    Platform::Label* noticeText { nullptr };

    explicit Compartir(std::string const& csvName = "Ana Pérez_Dudodation_05_03_2021-14_07.csv")
    {
        db = std::make_unique<AccessBBDD>(dir.path().string());
        int user = db->createUser("Ana Pérez", "5/3/1950", 2, "", "", "05/03/2021 14:07", 1, 0);
        int session = db->createSesion(std::to_string(user), "0;", "D", 1, "05/03/2021 14:07", 0);
        if (!csvName.empty()) {
            Testing::writeFile(dir.file(csvName), "Nombre;Fecha;\nAna;05/03/2021;\n");
            // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
            // constructor.
            EXPECT_TRUE(db->setPath(dir.file(csvName), session));
        }
        auto& root = engine->sceneRoot();
        sharing = &root.addChild("Canvas").add<GeneralSharing>();
        sharing->acceso = db.get();
        sharing->idSesion = session;
        notice = &root.addChild("avisoCompartir");
        noticeText = &notice->add<Platform::Label>();
        notice->setActive(false);
        sharing->notice = notice;
        sharing->noticeText = noticeText;
        sharing->folderWord = "The results file is in: ";
        frames(1);
    }

    // Asked of the database at every call, so it also shows a path stored during the share, and
    // still names the file after a test has deleted it.
    std::string csv() const { return db->selectPath(sharing->idSesion); }
    void press()
    {
        sharing->OnShareTextWithImage();
        frames(2);
    }
};

std::string const spanishText
    = "En el archivo adjunto podrá encontrar la totalidad de las medidas extraidas por la dudodación";
std::string const englishText
    = "In the attached file you can find all the measures obtained by the dudodation";

} // namespace

// Spanish texts go to es alone; ca and eu get the same English ones as en, so English is the
// fallback.
TEST(GeneralSharing, TheSessionFileGoesWithTheDeviceLanguagesSubjectAndMessage)
{
    struct Case {
        char const* language;
        char const* subject;
        std::string const& text;
    } const cases[] = {
        { "es", "ORVEL - Tessivo Dudodation - Resultados", spanishText },
        { "en", "ORVEL - Tessivo Dudodation - Results", englishText },
        { "ca", "ORVEL - Tessivo Dudodation - Results", englishText },
        { "eu", "ORVEL - Tessivo Dudodation - Results", englishText },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.language);
        Compartir f;
        // Set after the component's first frame, so the texts have to follow the language at the
        // press, not the one at the start.
        f.services->setSystemLanguage(c.language);
        Log::beginCapture();
        f.press();
        auto const& handed = f.sharing->sender().handed();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0],
            (std::vector<std::string> { "--attach", f.csv(), "--subject", c.subject, "--body", c.text }));
        EXPECT_TRUE(Log::contains("GeneralSharing: sharing the session's results file"));
        EXPECT_TRUE(Log::contains(f.csv() + " is there; it goes to the system's send facility"));
        EXPECT_FALSE(f.notice->activeSelf());
    }
}

TEST(GeneralSharing, NothingIsSentWithoutAReadableStoredFile)
{
    {
        // There is neither a path nor a run to write a file from. sharing() must be false again
        // afterwards, or later presses would be ignored.
        Compartir f("");
        f.press();
        EXPECT_TRUE(f.sharing->sender().handed().empty());
        EXPECT_FALSE(f.sharing->sharing());
    }
    {
        Compartir f;
        std::filesystem::remove(f.csv());
        Log::beginCapture();
        f.press();
        EXPECT_TRUE(f.sharing->sender().handed().empty());
        EXPECT_TRUE(Log::contains("cannot be read"));
    }
    {
        Compartir f;
        std::filesystem::remove(f.csv());
        // The stored path now names a directory, so a mere check that the path exists would let it
        // through.
        std::filesystem::create_directory(f.csv());
        f.press();
        EXPECT_TRUE(f.sharing->sender().handed().empty()) << "a folder is not a results file";
    }
}

TEST(GeneralSharing, APressWhileSharingIsIgnored)
{
    Compartir f;
    // Both calls come before a frame runs, so the second meets a share still under way.
    f.sharing->OnShareTextWithImage();
    f.sharing->OnShareTextWithImage();
    f.frames(3);
    EXPECT_EQ(f.sharing->sender().handed().size(), 1u);
    f.press();
    EXPECT_EQ(f.sharing->sender().handed().size(), 2u) << "a press after the share ended shares again";
}

TEST(GeneralSharing, WithoutASendFacilityTheFolderIsOpenedAndNamed)
{
    Compartir f;
    f.sharing->sender().setProgram(f.dir.file("no-such-mail-program"));
    f.press();
    EXPECT_TRUE(f.sharing->sender().handed().empty());
    EXPECT_TRUE(f.notice->activeSelf());
    // The folder holding the CSV is named, not the file, and follows folderWord directly, which
    // brings its own trailing space.
    EXPECT_EQ(f.noticeText->text(), "The results file is in: " + f.dir.path().string());
}

// A session that ended without its file (or lost it) gets it from its stored runs when
// it is shared; one with nothing stored says so instead of doing nothing.
TEST(GeneralSharing, WithoutAFileTheSessionFileIsWrittenFromItsRunsOrTheNoticeSaysThereIsNothing)
{
    {
        Compartir f("");
        f.sharing->nothingText = "This session has nothing to share";
        f.press();
        EXPECT_TRUE(f.sharing->sender().handed().empty());
        EXPECT_TRUE(f.notice->activeSelf());
        EXPECT_EQ(f.noticeText->text(), "This session has nothing to share");
        EXPECT_EQ(f.csv(), "");
    }
    Compartir f("");
    ASSERT_TRUE(f.db->createEjercicio(Ejercicio(0, f.sharing->idSesion, "6;1;0.5;0.5;"), 0));
    f.press();
    ASSERT_EQ(f.sharing->sender().handed().size(), 1u);
    EXPECT_FALSE(f.notice->activeSelf());
    // The path was empty before the press, so the share stored the new file with the session. The
    // run's leading 6 comes back as the number of touches, and the session's arm D as Derecho /
    // Right.
    ASSERT_NE(f.csv(), "");
    auto texto = Testing::readFile(f.csv());
    EXPECT_NE(texto.find("Number of touches (n);6\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Brazo / Arm;Derecho / Right\n"), std::string::npos);
}
