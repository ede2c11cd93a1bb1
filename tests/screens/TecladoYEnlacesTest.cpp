/*
 * Checks two ways in which a touch reaches outside the program: the keyboard process that a text
 * field starts and stops, and the web addresses that a link or the logo opens. ConTeclado holds an
 * engine with a real text field, and its tests follow the process by its id. The link tests start
 * no browser check of their own; they compare the list of opened addresses that the services keep.
 */
#include "PantallaFixture.h"
#include "platform/services/Log.h"
#include "platform/services/Program.h"
#include "platform/services/Settings.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Ui.h"
#include "screens/OpenHyperlinks.h"
#include "screens/OpenMobileKeyboard.h"
#include "support/EngineFixture.h"

#include <csignal>
#include <memory>

using namespace Platform;

namespace {

// An engine whose services may start programs, as with a window, and one text field
// with the keyboard component.
struct ConTeclado {
    Testing::TempDir dir;
    std::unique_ptr<Services> services;
    std::unique_ptr<Engine> engine;

    explicit ConTeclado(std::string const& programa)
    {
        // The last option is false here, where EngineFixture passes true; that is what lets the
        // keyboard program really start.
        services
            = std::make_unique<Services>(Services::Options { dir.path().string(), MAREVO_ASSETS_DIR, false });
        // Set before the scene is loaded, so the component finds the program name whenever it
        // first asks for it.
        services->settings().setString("keyboardProgram", programa);
        engine = std::make_unique<Engine>(*services);
        engine->setClearColor(Theme::background());
        engine->setSceneList({ "A", "B" });
        engine->registerScene("A", [](Object& root) {
            // The taps at 400, 500 and 1200, 200 use the coordinates of these two objects: the
            // first selects the field, the second lands on the label and takes the selection away.
            Ui::inputField(root, "campoNombre", Rect::centered(400, 500, 500, 88)).add<OpenMobileKeyboard>();
            Ui::label(root, "fondo", Rect::centered(1200, 200, 200, 88), "");
        });
        engine->registerScene("B", [](Object&) {});
        engine->loadSceneNow("A");
        engine->runFrames(1, 1.0 / 60);
    }
    // The engine was built on a reference to the services, so it has to go before them.
    ~ConTeclado() { engine.reset(); }

    OpenMobileKeyboard& teclado() { return *engine->find("campoNombre")->get<OpenMobileKeyboard>(); }
    void tap(Vec2 canvas)
    {
        // Press and release go into separate frames, so the engine handles one before it sees the
        // other.
        engine->queueInput({ InputEvent::Type::TouchDown, 0, engine->canvasToScreen(canvas) });
        engine->runFrames(1, 1.0 / 60);
        engine->queueInput({ InputEvent::Type::TouchUp, 0, engine->canvasToScreen(canvas) });
        engine->runFrames(1, 1.0 / 60);
    }
};

bool vivo(long long pid)
{
    // Signal 0 delivers nothing and only asks whether the process exists. The pid must be positive
    // because kill takes 0 and negative numbers as groups of processes. An ended child that nobody
    // has waited for still counts as existing, so false also means it was reaped.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace

TEST(OpenMobileKeyboard, OneKeyboardWhileTheFieldIsEditedStoppedOnDeselectAndOnLeaving)
{
    // Runs far longer than the test needs, so when the process is gone it was stopped and did not
    // end by itself.
    ConTeclado t("sleep 30");
    t.tap({ 400, 500 });
    ASSERT_TRUE(t.teclado().keyboardRunning());
    // The id is kept because the component may no longer hold the process once the field is
    // deselected.
    long long pid = t.teclado()._keyboard->processId();
    t.teclado().onInputSelect();
    EXPECT_EQ(t.teclado()._keyboard->processId(), pid) << "selecting again starts no second keyboard";
    t.tap({ 1200, 200 });
    EXPECT_FALSE(t.teclado().keyboardRunning());
    EXPECT_FALSE(vivo(pid));

    // A second keyboard is started so that the change of scene meets a running one.
    t.tap({ 400, 500 });
    pid = t.teclado()._keyboard->processId();
    ASSERT_TRUE(vivo(pid));
    t.engine->loadSceneNow("B");
    EXPECT_FALSE(vivo(pid)) << "leaving the scene stops the keyboard";
}

TEST(OpenMobileKeyboard, AKeyboardThatCannotStartIsReportedOnceAndTypingGoesOn)
{
    ConTeclado t("/no/such/keyboard-program");
    Log::beginCapture();
    t.tap({ 400, 500 });
    // Leaving the field and selecting it again makes a second attempt to start, which must add no
    // second line to the log.
    t.tap({ 1200, 200 });
    t.tap({ 400, 500 });
    t.engine->queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, "Ana" });
    t.engine->runFrames(1, 1.0 / 60);
    EXPECT_EQ(t.engine->find("campoNombre")->get<InputField>()->text(), "Ana");
    int lines = 0;
    for (auto const& l : Log::captured())
        lines += l.find("keyboard-program") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);

    // A program that is not on this machine is said so, with what it means for typing.
    ConTeclado missing("marevo-no-such-keyboard-program");
    Log::beginCapture();
    missing.tap({ 400, 500 });
    EXPECT_TRUE(Log::contains("the keyboard \"marevo-no-such-keyboard-program\" cannot be started (it is not "
                              "installed); typing goes on with the device's own keyboard"));
}

TEST(OpenHyperlinks, OpensOnlyTheWebLinkUnderTheFingerAndRefusesOtherAddresses)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [](Object& root) {
        Ui::richLabel(root, "enlaces", Rect::centered(810, 540, 1400, 80),
            "<a href=\"https://example.org/a\">Group</a> and then some plain words <a "
            "href=\"file:///etc/passwd\">File</a>",
            Theme::textLarge)
            .add<OpenHyperlinks>();
    });
    f.engine->loadSceneNow("A");
    f.frames(1);
    auto& label = *f.engine->find("enlaces")->get<RichLabel>();
    // Where each link and the plain words lie along the line.
    std::optional<Vec2> web, file, plain;
    // The label is 1400 wide around 810, from 110 to 1510, so the scan stays inside it. Positions
    // are searched for because the width of the words depends on the font.
    for (float x = 120; x < 1500; x += 4) {
        Vec2 p { x, 540 };
        // The plain point is taken only past the web link, 200 units or more from where it begins,
        // and before the file link is found, so it lies between the two.
        auto link = label.linkAt(p);
        if (link == "https://example.org/a" && !web)
            web = p;
        else if (link == "file:///etc/passwd" && !file)
            file = p;
        else if (!link && web && !file && !plain && x > web->x + 200)
            plain = p;
    }
    ASSERT_TRUE(web && file && plain);
    auto tap = [&](Vec2 p) {
        f.engine->queueInput({ InputEvent::Type::TouchDown, 0, f.engine->canvasToScreen(p) });
        f.frames(1);
        f.engine->queueInput({ InputEvent::Type::TouchUp, 0, f.engine->canvasToScreen(p) });
        f.frames(1);
    };
    Log::beginCapture();
    // The tap that may open something comes last, and the whole list is compared, so an address
    // opened by either earlier tap would show.
    tap(*plain);
    tap(*file);
    tap(*web);
    EXPECT_EQ(f.services->openedUrls(), (std::vector<std::string> { "https://example.org/a" }));
    EXPECT_TRUE(Log::contains("file:///etc/passwd"));
}

TEST(OpenHyperlinks, TheStartScreensLogoOpensNoAddressButAWebOne)
{
    Pantalla p;
    // Without an address there is no link to a placeholder page.
    p.pasos("expect hidden Logo\n");
    // The start screen is loaded again after each change so that the logo follows the new address.
    auto reabrir = [&](std::string const& direccion) {
        p.app.services().settings().setString("logoUrl", direccion);
        p.engine().loadSceneNow("S1login");
        p.engine().runFrames(2, 1.0 / 60);
    };
    // An address of blanks alone counts as none.
    reabrir("   ");
    p.pasos("expect hidden Logo\n");
    // This logo is shown and can be pressed, but the press must open nothing.
    reabrir("javascript:alert(1)");
    p.pasos("click @Logo\n");
    EXPECT_TRUE(p.app.services().openedUrls().empty());
    reabrir("https://example.org/grupo");
    p.pasos("click @Logo\n");
    EXPECT_EQ(p.app.services().openedUrls(), (std::vector<std::string> { "https://example.org/grupo" }));
}
