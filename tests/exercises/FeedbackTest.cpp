/*
 * Checks four small feedback components, each in a scene of its own: two sprite switches on a
 * button, a countdown label and a tap counter. FeedbackScene registers the scene a test builds,
 * loads it and steps the engine by a fixed frame time, so delays can be stated as frame counts.
 * Input is queued first and takes effect in the frame run after it; the tests then read the
 * picture path, label text or counter.
 */
#include "exercises/feedback/CambioColorToques.h"
#include "exercises/feedback/ContadorToques.h"
#include "exercises/feedback/MovAnal.h"
#include "exercises/feedback/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// One scene holding whatever the test builds, driven at a fixed frame time.
struct FeedbackScene : Testing::EngineFixture {
    double dt;

    FeedbackScene(std::function<void(Object&)> build, double frameTime = 1.0 / 60)
        : dt(frameTime)
    {
        engine->setSceneList({ "Feedback" });
        engine->registerScene("Feedback", std::move(build));
        engine->loadSceneNow("Feedback");
    }
    void run(int n) { frames(n, dt); }
    // Takes two frames, one for the touch and one for the release, which callers have to include
    // in their timing. The named object must exist in the scene.
    void press(std::string const& name)
    {
        Vec2 at = engine->canvasToScreen(engine->find(name)->box().center());
        engine->queueInput({ InputEvent::Type::TouchDown, 0, at });
        run(1);
        engine->queueInput({ InputEvent::Type::TouchUp, 0, at });
        run(1);
    }
    std::string picture(std::string const& name) { return engine->find(name)->get<Image>()->path(); }
    std::string sprite(char const* file) { return services->resourcePath(std::string("exercises/") + file); }
};

// A button with a picture and the component T switching it on press.
template<typename T> void pictureButton(Object& root)
{
    auto& o = Ui::button(root, "punto", Rect::centered(400, 400, 120, 120), "", Button::Style::Quiet);
    o.add<Image>();
    auto& look = o.add<T>();
    look.constante = "exercises/punto.png";
    look.cambio = "exercises/punto_pulsado.png";
    // look is captured by reference, so the component has to live as long as the button can call
    // this.
    o.get<Button>()->onPress("SetImage1", [&look] { look.SetImage1(); });
}

} // namespace

TEST(CambioColorToques, TakesOnePressOnlyOnceItsDelayIsOver)
{
    FeedbackScene scene(pictureButton<CambioColorToques>);
    scene.run(178);
    scene.press("punto"); // completes at 3.0 s, before the 3.12 s delay
    auto& button = *scene.engine->find("punto")->get<Button>();
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto.png"));
    EXPECT_TRUE(button.interactable());

    // 180 frames have passed; ten more and the two of the press make 192, or 3.2 s, just past the
    // delay.
    scene.run(10);
    scene.press("punto");
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto_pulsado.png"));
    EXPECT_FALSE(button.interactable());
    // The way back is 300000 s off: within a scene the pressed sprite stays.
    scene.run(600);
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto_pulsado.png"));
}

TEST(MovAnal, FlashesThePressedSpriteForATenthOfASecondFromTheFirstPress)
{
    FeedbackScene scene(pictureButton<MovAnal>);
    scene.run(5);
    scene.press("punto");
    scene.run(1);
    scene.press("punto"); // within 0.1 s of the first
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto_pulsado.png"));
    // The first press completed in frame 7. Frame 12 is 5 / 60 = 0.083 s later and frame 13 is 0.1
    // s later; had the second press, completed in frame 10, restarted the time, the pressed sprite
    // would stay until frame 16.
    scene.run(2);
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto_pulsado.png"));
    scene.run(1);
    EXPECT_EQ(scene.picture("punto"), scene.sprite("punto.png")) << "0.1 s after the first press";
    EXPECT_TRUE(scene.engine->find("punto")->get<Button>()->interactable());
}

TEST(Timer, CountsWholeSecondsDownAndEndsOnZero)
{
    FeedbackScene scene([](Object& root) {
        auto& o = Ui::label(root, "contadorText", Rect::fill(), "");
        o.add<Timer>().contadorText = o.get<Label>();
    });
    std::vector<std::string> shown;
    for (int i = 0; i < 240; ++i) {
        scene.run(1);
        auto text = scene.engine->find("contadorText")->get<Label>()->text();
        // Only changes are kept. The running count has a leading space and the final zero has
        // none, which is why zero appears twice below.
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string> { " 3", " 2", " 1", " 0", "0" }));
}

TEST(ContadorToques, ShowsTheSingleFingerTapsOfTheLastSecond)
{
    // A frame time that sums exactly, so that "one second ago" falls on a frame.
    FeedbackScene scene(
        [](Object& root) {
            auto& o = Ui::label(root, "Textotoques", Rect::fill(), "");
            o.add<ContadorToques>().Textotoques = o.get<Label>();
        },
        1.0 / 64);
    auto& counter = *scene.engine->find("Textotoques")->get<ContadorToques>();
    auto tapBetween = [&](int frames, int fingers) {
        for (int f = 0; f < fingers; ++f)
            scene.engine->queueInput({ InputEvent::Type::TouchDown, f, { 200.f + 100 * f, 200 } });
        scene.run(1);
        for (int f = 0; f < fingers; ++f)
            scene.engine->queueInput({ InputEvent::Type::TouchUp, f });
        scene.run(1);
    };

    std::vector<float> seen;
    // Each pass is 2 + 30 = 32 frames, half a second at 1/64 s. The first two passes fill the
    // one-second window and are not sampled.
    for (int half = 0; half < 8; ++half) {
        tapBetween(0, 1);
        for (int i = 0; i < 30; ++i) {
            scene.run(1);
            if (half >= 2)
                seen.push_back(counter.tapsPerSecond);
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 2.f), static_cast<long>(seen.size()))
        << "one tap every half second";
    EXPECT_EQ(scene.engine->find("Textotoques")->get<Label>()->text(), " Número de toques:  2");

    // These rounds last 5 * 12 = 60 frames, and 30 had already passed since the last single tap:
    // 90 / 64 = 1.4 s, so that tap has left the window.
    for (int i = 0; i < 5; ++i) {
        tapBetween(0, 2);
        scene.run(10);
    }
    EXPECT_EQ(counter.tapsPerSecond, 0.f)
        << "two-finger taps do not count, and a second without taps shows 0";
}
