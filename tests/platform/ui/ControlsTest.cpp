/*
 * Drives a dropdown, an input field and a toggle with queued touches, keys and text, and checks
 * both their state and the handlers they run. The shared scene gives each control a handler that
 * appends a short text to one list, so tests can compare the exact order of events. Input takes
 * effect when a frame runs, so the helpers run one after each event. The same controls are then
 * driven by scenario text, and a last test counts how often a long label is laid out.
 */
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/services/Picture.h"
#include "platform/ui/DropdownList.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A scene of one of each control, driven by fingers and keys through the engine.
struct ControlsScene : Testing::EngineFixture {
    std::vector<std::string> events;

    // Builds the scene and runs one frame, so that the controls are ready before a test sends its
    // first input.
    ControlsScene()
    {
        engine->setSceneList({ "A" });
        engine->registerScene("A", [this](Object& root) {
            auto& dd = Ui::dropdown(root, "ddAnyo", Rect::centered(400, 900, 300, 80));
            auto* dropdown = dd.get<Dropdown>();
            dropdown->addOption("Year");
            // Option 0 is the placeholder and the years count down from 2024 at index 1, so index
            // i stands for 2025 - i: 40 is 1985 and 125, the last, is 1900.
            for (int y = 2024; y >= 1900; --y)
                dropdown->addOption(std::to_string(y));
            dropdown->onValueChanged(
                "Dropdowns", [this](int i) { events.push_back("dd:" + std::to_string(i)); });

            auto& field
                = Ui::inputField(root, "campoNombre", Rect::centered(1200, 900, 500, 80), "Full name");
            auto* input = field.get<InputField>();
            input->onSelect("Seleccionado", [this] { events.push_back("select"); });
            input->onValueChanged("Cambio", [this](std::string const& t) { events.push_back("value:" + t); });
            input->onEndEdit("Fin", [this](std::string const& t) { events.push_back("end:" + t); });
            input->onDeselect("Deseleccionado", [this] { events.push_back("deselect"); });

            // The toggle starts on, so the first tap turns it off. The "0" at the end is the
            // argument by which a scenario step finds it, as @cbJuegos(0).
            auto& toggle = Ui::toggle(root, "Juego0", Rect::centered(1200, 300, 400, 90), "Tapping", true);
            toggle.get<Toggle>()->onValueChanged(
                "cbJuegos", [this](bool on) { events.push_back(on ? "on" : "off"); }, "0");
        });
        engine->loadSceneNow("A");
        frames(1);
    }

    // Takes canvas coordinates and converts them to screen coordinates, which is what the engine's
    // input queue expects.
    void touch(InputEvent::Type type, Vec2 canvas, int finger = 0)
    {
        engine->queueInput({ type, finger, engine->canvasToScreen(canvas) });
        frames(1);
    }
    // Press and release fall in separate frames, as with a real finger.
    void tap(Vec2 canvas)
    {
        touch(InputEvent::Type::TouchDown, canvas);
        touch(InputEvent::Type::TouchUp, canvas);
    }
    void type(std::string text)
    {
        // The key is there just to fill its place before the text; this event is of type Text.
        engine->queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, std::move(text) });
        frames(1);
    }
    void key(Key k)
    {
        engine->queueInput({ InputEvent::Type::KeyDown, 0, {}, k });
        frames(1);
    }
    // The name must exist and the object must hold a control of that type, as neither pointer is
    // checked.
    template<typename T> T& control(char const* name) { return *engine->find(name)->get<T>(); }
};

} // namespace

TEST(Dropdown, ListOpensOnTheChoiceScrollsUnderAFingerAndChoosesOnATap)
{
    ControlsScene s;
    auto& dd = s.control<Dropdown>("ddAnyo");
    s.tap({ 400, 900 });
    ASSERT_TRUE(dd.isOpen());
    auto* list = s.engine->find("ddAnyoLista")->get<DropdownList>();
    EXPECT_EQ(list->scrollOffset(), 0) << "opened on the placeholder, at the top";

    // A drag inside the list scrolls it and chooses nothing.
    Box box = list->listBox();
    // Canvas y grows upwards, so this point is 60 units above the lower edge of the list. Moving
    // up by 300 pulls later options into view and raises the offset by as much.
    Vec2 from { box.x + box.width / 2, box.y + 60 };
    s.touch(InputEvent::Type::TouchDown, from);
    s.touch(InputEvent::Type::TouchMove, { from.x, from.y + 300 });
    EXPECT_NEAR(list->scrollOffset(), 300, 1);
    s.touch(InputEvent::Type::TouchUp, { from.x, from.y + 300 });
    // Sixty frames are one second at the engine's 1/60 s, time enough for the flick to show but,
    // as the next step needs, not for it to end.
    s.frames(60);
    EXPECT_GT(list->scrollOffset(), 300) << "a flick carries on a little after the finger lifts";
    EXPECT_TRUE(dd.isOpen());
    EXPECT_TRUE(s.events.empty());

    // A tap while the list still glides stops it at once and picks nothing.
    s.tap(box.center());
    float stopped = list->scrollOffset();
    s.frames(10);
    EXPECT_FLOAT_EQ(list->scrollOffset(), stopped);
    EXPECT_TRUE(dd.isOpen());
    EXPECT_TRUE(s.events.empty());

    // The mouse wheel scrolls it, towards the end for a positive amount.
    s.engine->queueInput({ InputEvent::Type::Wheel, 0, s.engine->canvasToScreen(box.center()), {}, {}, 120 });
    s.frames(1);
    EXPECT_FLOAT_EQ(list->scrollOffset(), stopped + 120);
    EXPECT_TRUE(s.events.empty());

    // Asks for the row's place on the canvas and taps its centre. value() throws if there is no
    // box, which fails the test.
    Box row = dd.revealOption(40).value();
    s.tap(row.center());
    EXPECT_FALSE(dd.isOpen());
    EXPECT_EQ(dd.value(), 40);
    EXPECT_EQ(dd.selectedText(), "1985");
    EXPECT_EQ(s.events, (std::vector<std::string> { "dd:40" }));

    // Choosing what is chosen, by hand or by code, tells nobody; a tap outside the
    // open list closes it without a change.
    dd.setValue(40);
    s.tap({ 400, 900 });
    s.tap({ 1500, 100 });
    EXPECT_FALSE(dd.isOpen());
    // Still the one event from the tap on option 40: setting the same value and closing the list
    // from outside add none.
    EXPECT_EQ(s.events.size(), 1u);
    dd.setValue(500);
    EXPECT_EQ(dd.value(), 125) << "clamped to the last option";
}

// The list of events at the end fixes the order: select comes first, then one value event for each
// change, then end before deselect.
TEST(InputField, TakesTheFocusOnAPressAndEndsEditingOnReturnOrAPressElsewhere)
{
    ControlsScene s;
    auto& field = s.control<InputField>("campoNombre");
    s.type("ignored");
    EXPECT_EQ(field.text(), "") << "nothing is typed into a field without the focus";

    s.tap({ 1200, 900 });
    EXPECT_TRUE(field.isFocused());
    s.type("Jos");
    s.type("é");
    // A composed accent: e followed by a combining acute, as some keyboards send it.
    s.type(" Rene\u0301");
    EXPECT_EQ(field.text(), "José Rene\u0301");
    s.key(Key::Backspace);
    // The e and its accent are two code points but one letter to the reader, so both go with one
    // key press.
    EXPECT_EQ(field.text(), "José Ren") << "Backspace takes the whole accented letter";
    // Just the Z is taken. The line feed inside typed text does not end the editing; that is left
    // to the Return key.
    s.type("\tZ\n");
    EXPECT_EQ(field.text(), "José RenZ") << "one line: control characters never go in";
    s.key(Key::Return);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(s.events,
        (std::vector<std::string> { "select", "value:Jos", "value:José", "value:José Rene\u0301",
            "value:José Ren", "value:José RenZ", "end:José RenZ", "deselect" }));

    s.events.clear();
    s.tap({ 1200, 900 });
    // This point lies outside all the controls: the toggle at the same height starts at x = 1000.
    // A press on nothing is enough to end the editing.
    s.tap({ 400, 300 });
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(s.events, (std::vector<std::string> { "select", "end:José RenZ", "deselect" }));
}

// From on, the tap gives "off". setIsOn(false) changes nothing and is silent, setIsOn(true) gives
// "on", and the tap on the disabled toggle has no effect. That leaves two events from four
// actions.
TEST(Toggle, APressFlipsItAndOnlyAChangeRunsItsHandlers)
{
    ControlsScene s;
    auto& toggle = s.control<Toggle>("Juego0");
    s.tap({ 1200, 300 });
    EXPECT_FALSE(toggle.isOn());
    toggle.setIsOn(false);
    toggle.setIsOn(true);
    toggle.setInteractable(false);
    s.tap({ 1200, 300 });
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(s.events, (std::vector<std::string> { "off", "on" }));
}

TEST(ScenarioSteps, TypeSelectAndClickDriveTheControlsAsAFingerWould)
{
    ControlsScene s;
    ScenarioRunner runner(*s.engine);
    auto result = runner.runText(R"(click @cbJuegos(0)
type campoNombre "O'Neill \"Ñ\""
select ddAnyo 125
expect text ddAnyo 1900
expect text campoNombre "O'Neill \"Ñ\""
)",
        "steps");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(s.control<Toggle>("Juego0").isOn());
    EXPECT_EQ(s.events.back(), "dd:125");

    // There are 126 options, so 126 is one past the last index. The message has to name the valid
    // range.
    result = runner.runText("select ddAnyo 126\n", "steps");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("options 0 to 125"), std::string::npos) << result.message;
    result = runner.runText("type ddAnyo x\n", "steps");
    EXPECT_NE(result.message.find("not an input field"), std::string::npos) << result.message;

    // Numbers that no step can run with fail their line instead of passing without effect.
    for (char const* step :
        { "wait NaN", "wait Infinity", "wait 1e30", "dt NaN", "dt Infinity", "tap NaN 5" }) {
        result = runner.runText(std::string(step) + "\n", "steps");
        EXPECT_FALSE(result.ok) << step;
    }
    // Counted from here because the steps above may have run frames. Half a second at 1/60 s is 30
    // frames, which also shows that the refused dt steps left the frame time alone.
    long long frame = s.engine->frameCount();
    ASSERT_TRUE(runner.runText("wait 0.5\n", "steps").ok);
    EXPECT_EQ(s.engine->frameCount() - frame, 30) << "the frame time stays at 1/60 s";
}

TEST(Label, ALongTextIsLaidOutOnceNotInEveryFrame)
{
    Testing::EngineFixture f;
    // 100,000 characters, as an observation edited into the file may hold.
    std::string observation;
    for (int i = 0; i < 10000; ++i)
        observation += "palabra12 ";
    auto& label = Platform::Ui::label(f.engine->sceneRoot(), "observations",
        Platform::Rect::centered(800, 500, 900, 600), observation, Platform::Theme::textBody,
        Platform::Theme::text(), Platform::Label::Align::Left);
    // The counter is shared by all labels, so the test compares differences from this point and
    // not absolute values.
    auto before = Platform::Label::fittings();
    Platform::Picture frame;
    // Three renders with the same text and size may cost one layout between them.
    for (int i = 0; i < 3; ++i)
        frame = f.engine->renderOffscreen();
    EXPECT_EQ(Platform::Label::fittings() - before, 1);
    // The text is drawn: its box holds pixels of the text's colour.
    QImage const& image = frame.image();
    // Samples every third pixel in both directions and counts the dark ones, so an empty label
    // cannot pass as a fast one.
    int inked = 0;
    for (int y = 300; y < 700; y += 3)
        for (int x = 400; x < 1200; x += 3)
            inked += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(inked, 100);

    // One added character makes it a different text, so a result kept from before must not be
    // used.
    label.get<Platform::Label>()->setText(observation + "x");
    f.engine->renderOffscreen();
    EXPECT_EQ(Platform::Label::fittings() - before, 2) << "a new text is laid out again";
}
