/*
 * Drives an engine by hand through small scenes and compares what the components recorded with
 * what a known number of frames should produce. A test registers a scene's builder before loading
 * it, finds the built objects by name, then alternates requests (calls, routines, destroys, input)
 * with frames that carry them out. Expected frame numbers rest on a step of 1/60 s unless a test
 * passes its own length. The last test needs no engine and checks layout arithmetic alone.
 */
#include "platform/engine/Engine.h"

#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace Platform;

namespace {

// Records the order in which the engine calls it.
struct Recorder : Component {
    // Borrowed from the test, so the vector has to live at least as long as the component that
    // writes to it.
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t)
        : log(l)
        , tag(std::move(t))
    {
        // Delayed calls are looked up by this text at run time, so the name given to invoke must
        // match it exactly.
        bind("Later", [this] { log->push_back(tag + ":later"); });
    }
    void awake() override { log->push_back(tag + ":awake"); }
    void start() override { log->push_back(tag + ":start"); }
    void update(float) override { log->push_back(tag + ":update"); }
    void onDestroy() override { log->push_back(tag + ":destroy"); }
};

// Notes the frame number after three kinds of wait. Started after frame 1 with frames of 1/60 s,
// it records 2, then 32 (30 frames make 0.5 s), then 32 again.
struct Waiter : Component {
    std::vector<long long> resumedAt;
    Routine run()
    {
        co_await NextFrame {};
        resumedAt.push_back(engine().frameCount());
        co_await WaitSeconds { 0.5 };
        resumedAt.push_back(engine().frameCount());
        // Resumes within the frame that ended the timed wait, which is why the last two numbers
        // are equal.
        co_await EndOfFrame {};
        resumedAt.push_back(engine().frameCount());
    }
};

// Sums the frame times it is given, and holds a routine that waits far ahead.
struct Holder : Component {
    double total { 0 };
    void update(float dt) override { total += dt; }
    // The token is taken by value, so the suspended coroutine holds its own reference. A weak
    // pointer to it therefore expires when the coroutine itself is destroyed, and shows whether
    // the engine really let go of the routine.
    Routine hold(std::shared_ptr<int> token)
    {
        // Far longer than the test runs, so the routine can end there only by being dropped.
        co_await WaitSeconds { 300000 };
        ++*token;
    }
};

} // namespace

TEST(Engine, FrameRunsStartOnceThenUpdatesAndDestroysAtTheEnd)
{
    std::vector<std::string> log; // outlives the engine, whose end still reports destroys
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) { root.addChild("r").add<Recorder>(&log, "r"); });
    ASSERT_TRUE(f.engine->loadSceneNow("A"));
    // Awake belongs to the load and has already run before the first frame; start waits for that
    // frame.
    EXPECT_EQ(log, (std::vector<std::string> { "r:awake" }));
    f.frames(2);
    EXPECT_EQ(log, (std::vector<std::string> { "r:awake", "r:start", "r:update", "r:update" }));

    log.clear();
    auto* obj = f.engine->find("r");
    ASSERT_NE(obj, nullptr);
    f.engine->destroy(*obj);
    EXPECT_EQ(f.engine->find("r"), nullptr) << "an object waiting to be destroyed is not found";
    // The object is hidden from find at once, but its onDestroy runs during this frame, and no
    // update comes before it.
    f.frames(1);
    EXPECT_EQ(log, (std::vector<std::string> { "r:destroy" }));
}

TEST(Engine, DelayedCallsRunAfterTheirTimeAndAreDroppedWithTheirTarget)
{
    std::vector<std::string> log; // outlives the engine, whose end still reports destroys
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A", "B" });
    f.engine->registerScene("A", [&](Object& root) { root.addChild("r").add<Recorder>(&log, "r"); });
    f.engine->registerScene("B", [&](Object&) {});
    f.engine->loadSceneNow("A");
    auto* rec = f.engine->find("r")->get<Recorder>();
    f.frames(1);
    rec->invoke("Later", 0.3);
    log.clear();
    // 17 frames make about 0.283 s, just short of the delay. The log is not empty by then, as
    // updates keep arriving, hence the check on its last entry.
    f.frames(17);
    EXPECT_TRUE(log.empty() || log.back() != "r:later");
    f.frames(1);
    // Being last in the log also fixes the order within a frame: the delayed call comes after that
    // frame's update.
    EXPECT_EQ(log.back(), "r:later") << "0.3 s at 60 Hz is the 18th frame";

    // Left pending on purpose when its scene is replaced; the 30 frames below make 0.5 s, well
    // past its time.
    rec->invoke("Later", 0.3);
    f.engine->loadScene("B");
    log.clear();
    f.frames(30);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "r:later") == log.end());
}

TEST(Engine, AComponentThatGoesTakesItsDelayedCallsAndRoutinesAlong)
{
    std::vector<std::string> log; // outlives the engine, whose end still reports destroys
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A", "B" });
    f.engine->registerScene("A", [&](Object& root) {
        root.addChild("r").add<Recorder>(&log, "r");
        root.addChild("h").add<Recorder>(&log, "h");
        // The routine sits on a third object, so destroying "r" must leave it alone.
        root.addChild("w").add<Holder>();
    });
    f.engine->registerScene("B", [&](Object&) {});
    f.engine->loadSceneNow("A");
    f.frames(1);
    auto* keep = f.engine->find("h")->get<Recorder>();
    auto* gone = f.engine->find("r")->get<Recorder>();
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> routineAlive = token;
    f.engine->find("w")->get<Holder>()->startRoutine(f.engine->find("w")->get<Holder>()->hold(token));
    // From here the coroutine's copy is the last strong reference to the token.
    token.reset();
    for (int i = 0; i < 32; ++i)
        gone->invoke("Later", 300000);
    keep->invoke("Later", 0.5);
    // 32 calls far in the future for "r" and one near call for "h".
    ASSERT_EQ(f.engine->pendingCallCount(), 33u);

    // A destroyed component's calls go with it; another's stay and still run.
    f.engine->destroy(gone->object());
    f.frames(1);
    EXPECT_EQ(f.engine->pendingCallCount(), 1u);
    // With the frame above this makes 31 frames, about 0.517 s, enough for the 0.5 s call and
    // nowhere near the others.
    f.frames(30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h:later"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "r:later"), 0);
    EXPECT_EQ(f.engine->pendingCallCount(), 0u);

    // A scene load takes every call and routine of the scene it leaves.
    keep->invoke("Later", 300000);
    EXPECT_FALSE(routineAlive.expired());
    f.engine->loadScene("B");
    // No frame runs between the load request and these checks: calls and routines are dropped by
    // loadScene itself.
    EXPECT_EQ(f.engine->pendingCallCount(), 0u);
    EXPECT_TRUE(routineAlive.expired());
}

TEST(Engine, ALongFrameIsTakenWholeAndLoggedWithItsScene)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "Prueba" });
    f.engine->registerScene("Prueba", [&](Object& root) { root.addChild("w").add<Holder>(); });
    f.engine->loadSceneNow("Prueba");
    auto* holder = f.engine->find("w")->get<Holder>();
    Log::beginCapture();
    // Frame lengths are passed explicitly here; 0.25 and 1.75 add up to the total of 2.0 checked
    // below, which a shortened long frame would miss.
    f.frames(1, 0.25);
    EXPECT_FALSE(Log::contains("a frame of")) << "a quarter of a second is not yet a stall";
    f.frames(1, 1.75);
    EXPECT_DOUBLE_EQ(f.engine->deltaTime(), 1.75);
    EXPECT_NEAR(holder->total, 2.0, 1e-6) << "the stall counts in full";
    EXPECT_TRUE(Log::contains("a frame of 1.75 s in the scene \"Prueba\""));
}

TEST(EngineDeathTest, CallToAnUnboundNameFailsLoudly)
{
    std::vector<std::string> log; // outlives the engine, whose end still reports destroys
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) { root.addChild("r").add<Recorder>(&log, "r"); });
    f.engine->loadSceneNow("A");
    auto* rec = f.engine->find("r")->get<Recorder>();
    // The death test runs the call in a child process, so the engine here is unharmed and can be
    // used again below.
    EXPECT_DEATH(rec->invoke("NoSuchMethod", 0.1), "NoSuchMethod");
    // Without strict mode the same call returns and leaves a log line that names the missing
    // method.
    f.engine->setStrict(false);
    Log::beginCapture();
    rec->invoke("NoSuchMethod", 0.1);
    EXPECT_TRUE(Log::contains("NoSuchMethod"));
}

TEST(Engine, RoutinesWaitForFramesSecondsAndTheEndOfFrame)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) { root.addChild("w").add<Waiter>(); });
    f.engine->loadSceneNow("A");
    auto* w = f.engine->find("w")->get<Waiter>();
    // Brings the frame count to 1 before the routine starts, so the numbers below are exact.
    f.frames(1); // frame 1
    w->startRoutine(w->run());
    f.frames(1); // frame 2: next frame
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_EQ(w->resumedAt[0], 2);
    f.frames(30); // 0.5 s later: frame 32, then the end of that same frame
    // The size is asserted before indexing; three entries mean both remaining waits ended within
    // these 30 frames.
    ASSERT_EQ(w->resumedAt.size(), 3u);
    EXPECT_EQ(w->resumedAt[1], 32);
    EXPECT_EQ(w->resumedAt[2], 32);
}

TEST(Engine, PersistentObjectsSurviveLoadsAndUnknownScenesAreRefused)
{
    Testing::EngineFixture f;
    // "NotBuilt" is listed but gets no builder, while "Nonsense" below is not even listed. Both
    // must be refused.
    f.engine->setSceneList({ "A", "B", "NotBuilt" });
    f.engine->registerScene("A", [&](Object& root) {
        root.addChild("keep");
        root.addChild("gone");
    });
    f.engine->registerScene("B", [&](Object&) {});
    std::vector<std::pair<int, std::string>> loads;
    f.engine->loadSceneNow("A");
    auto& listener = f.engine->find("keep")->add<Panel>();
    // Subscribed after "A" was loaded, so only the load of "B" is recorded, with its index 1 in
    // the scene list. The subscription is tied to the listener, which has to survive that load to
    // hear of it.
    f.engine->onSceneLoaded(listener.weak(), [&](int i, std::string const& n) { loads.emplace_back(i, n); });
    f.engine->dontDestroyOnLoad(*f.engine->find("keep"));
    f.frames(1);
    f.engine->loadScene("B");
    f.frames(1);
    EXPECT_EQ(f.engine->sceneName(), "B");
    EXPECT_NE(f.engine->find("keep"), nullptr);
    EXPECT_EQ(f.engine->find("gone"), nullptr);
    EXPECT_EQ(loads, (std::vector<std::pair<int, std::string>> { { 1, "B" } }));

    Log::beginCapture();
    EXPECT_FALSE(f.engine->loadScene("NotBuilt"));
    EXPECT_FALSE(f.engine->loadScene("Nonsense"));
    f.frames(1);
    EXPECT_EQ(f.engine->sceneName(), "B");
    EXPECT_TRUE(Log::contains("NotBuilt"));
}

TEST(Engine, TouchPhasesKeepATapThatLandsAndLiftsInOneFrame)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [](Object&) {});
    f.engine->loadSceneNow("A");
    // Down and up are queued for the same frame, yet a touch shows one phase a frame: Began, then
    // Ended in the next, and it is gone in the third.
    f.engine->queueInput({ InputEvent::Type::TouchDown, 3, { 10, 20 } });
    f.engine->queueInput({ InputEvent::Type::TouchUp, 3, { 10, 20 } });
    f.frames(1);
    ASSERT_EQ(f.engine->input().touchCount(), 1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(f.engine->input().getTouch(0).fingerId, 3);
    f.frames(1);
    ASSERT_EQ(f.engine->input().touchCount(), 1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Ended);
    f.frames(1);
    EXPECT_EQ(f.engine->input().touchCount(), 0);

    f.engine->queueInput({ InputEvent::Type::TouchDown, 1, { 5, 5 } });
    f.frames(1);
    // A frame without events for a finger that is still down turns its phase to Stationary.
    f.frames(1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Stationary);
    f.engine->queueInput({ InputEvent::Type::TouchMove, 1, { 8, 9 } });
    f.frames(1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Moved);
    // From (5, 5) to (8, 9).
    EXPECT_EQ(f.engine->input().getTouch(0).deltaPosition, (Vec2 { 3, 4 }));
}

TEST(Engine, ButtonsArePressedOnLiftInsideAndModalPanelsBlockWhatIsBehind)
{
    Testing::EngineFixture f;
    int presses = 0;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) {
        // Covers x from 100 to 300 and y from 150 to 250, so (210, 190) is a lift inside and (600,
        // 600) one outside.
        auto& b = Ui::button(root, "b", Rect::centered(200, 200, 200, 100), "Go");
        b.get<Button>()->onPress("Go", [&] { ++presses; });
        // Added after the button and therefore above it; it stays inactive until the last case.
        auto& modal = Ui::panel(root, "modal", Rect::fill());
        modal.get<Panel>()->setBlocksPresses(true);
        modal.setActive(false);
    });
    f.engine->loadSceneNow("A");
    // Landing and lifting take a frame each, with the move queued ahead of the lift so that the
    // finger has arrived before it goes up.
    auto tap = [&](Vec2 down, Vec2 up) {
        f.engine->queueInput({ InputEvent::Type::TouchDown, 0, down });
        f.frames(1);
        f.engine->queueInput({ InputEvent::Type::TouchMove, 0, up });
        f.engine->queueInput({ InputEvent::Type::TouchUp, 0, up });
        f.frames(1);
    };
    tap({ 200, 200 }, { 210, 190 });
    EXPECT_EQ(presses, 1);
    tap({ 200, 200 }, { 600, 600 });
    EXPECT_EQ(presses, 1) << "lifting outside cancels the press";
    // The system cancels a touch in the very frame it landed: it was seen landing, but
    // it ends cancelled and presses nothing.
    f.engine->queueInput({ InputEvent::Type::TouchDown, 0, { 200, 200 } });
    f.engine->queueInput({ InputEvent::Type::TouchCancel, 0, { 200, 200 } });
    f.frames(1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Began);
    f.frames(1);
    EXPECT_EQ(f.engine->input().getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(presses, 1) << "a cancelled touch is no press";
    f.engine->find("b")->get<Button>()->setInteractable(false);
    tap({ 200, 200 }, { 200, 200 });
    EXPECT_EQ(presses, 1) << "a disabled button does nothing";
    // Enabled again, so that the panel is the one thing left to stop the press.
    f.engine->find("b")->get<Button>()->setInteractable(true);
    f.engine->find("modal")->setActive(true);
    tap({ 200, 200 }, { 200, 200 });
    EXPECT_EQ(presses, 1) << "the modal panel lies over the button";
}

TEST(Geometry, RectsResolveAnchorsPivotAndSize)
{
    Box parent { 100, 100, 400, 200 };
    // Ten off every side: 100 + 10 for the origin, 400 - 20 and 200 - 20 for the size.
    EXPECT_EQ(Rect::fill(10).resolve(parent), (Box { 110, 110, 380, 180 }));
    EXPECT_EQ(Rect::centered(50, 50, 20, 10).resolve(parent), (Box { 140, 145, 20, 10 }));
    // The anchor (1, 1) is the parent's far corner (500, 300); the offset puts the centre at (490,
    // 290), and half the size less gives (480, 280).
    EXPECT_EQ(Rect::anchored(1, 1, -10, -10, 20, 20).resolve(parent), (Box { 480, 280, 20, 20 }));
}
