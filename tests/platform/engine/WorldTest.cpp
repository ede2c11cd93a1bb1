/*
 * Checks the world side of the engine: the camera's mapping, lines, ink layers and markers as
 * drawn, and contacts between boxes. The drawing tests change a component, run a frame and read
 * single pixels at places worked out from the world coordinates. At the start the frame is 1620 x
 * 1080 with one unit a pixel and the world's origin at its centre, so a world point (x, y) shows
 * at (810 + x, 540 + y). The contact tests move, hide, renew or filter boxes and read the calls
 * logged on their objects after the next frame.
 */
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/InkLayer.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/engine/WorldSprite.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A scene with the main camera and whatever the test adds under the root.
struct World : Testing::EngineFixture {
    // Both are set once, after the constructor's load; loading the scene again does not renew
    // them.
    Object* root { nullptr };
    Camera* camera { nullptr };

    explicit World(std::function<void(Object&)> build = {})
    {
        engine->setSceneList({ "W" });
        // Keeps its own copy of the builder, as the scene can be built again long after the
        // constructor has returned.
        engine->registerScene("W", [this, build](Object& r) {
            // The name is what makes this camera the main one; one under another name is not found
            // by Camera::main.
            r.addChild(Camera::mainName).add<Camera>();
            // Calling an empty std::function would throw.
            if (build)
                build(r);
        });
        // An ASSERT returns from the function around it, which a constructor does not allow.
        EXPECT_TRUE(engine->loadSceneNow("W"));
        root = &engine->sceneRoot();
        camera = Camera::main(*engine);
    }

    QColor pixel(Vec2 screen) const
    {
        auto const& fb = engine->framebuffer();
        // Screen y runs upwards from the bottom and image rows run downwards: on 1080 rows, y =
        // 540 is row 539 and y = 0 is row 1079.
        return fb.pixelColor(static_cast<int>(screen.x), fb.height() - 1 - static_cast<int>(screen.y));
    }
};

// Counts the contact calls its object receives, and with which other object.
struct ContactLog : Component {
    std::vector<std::string> calls;
    ContactLog()
    {
        // The argument comes without a type; note reads it as a Contact, so this binding fits the
        // contact methods alone.
        bindWithArgument(Contacts::beganMethod, [this](void const* a) { note("began", a); });
        bindWithArgument(Contacts::endedMethod, [this](void const* a) { note("ended", a); });
    }
    void note(std::string const& what, void const* argument)
    {
        auto const* contact = static_cast<Contact const*>(argument);
        // The name is copied during the call, and no pointer to the contact or to the other box is
        // kept.
        calls.push_back(what + " " + (contact->other ? contact->other->object().name() : "?"));
    }
};

// Moves its box in the frame step, as a scene does before the contacts are worked out.
struct Mover : Component {
    // Written to the box in each update, so a test moves the box by changing this; a centre set
    // directly would be overwritten by the next frame.
    Vec2 target;
    void update(float) override { object().get<BoxCollider>()->setCenter(target); }
};

// The log goes on the same object as the box, since contact calls are received by the object's
// components.
BoxCollider& box(Object& root, std::string const& name, Vec2 centre, Vec2 size, float degrees = 0)
{
    auto& o = root.addChild(name);
    auto& c = o.add<BoxCollider>();
    c.setCenter(centre);
    c.setSize(size);
    c.setRotation(degrees);
    o.add<ContactLog>();
    return c;
}

} // namespace

TEST(World, TheMainCameraMapsScreenPixelsToTheWorldAndBack)
{
    World w;
    ASSERT_NE(w.camera, nullptr);
    EXPECT_EQ(w.camera->object().name(), "Main Camera");
    EXPECT_EQ(w.camera->screenToWorld({ 810, 540 }), (Vec2 { 0, 0 })) << "the world's origin is the centre";
    EXPECT_EQ(w.camera->screenToWorld({ 1620, 0 }), (Vec2 { 810, -540 })) << "one unit per pixel";

    w.camera->setPosition({ 100, -20 });
    // The size is half the height in world units: 10 units on 1080 pixels. At an aspect of 1.5
    // half the width is 7.5, so the top left corner lies at (92.5, -15).
    w.camera->setOrthographicSize(5);
    EXPECT_NEAR(w.camera->unitsPerPixel(), 10.f / 1080, 1e-7);
    Vec2 world = w.camera->screenToWorld({ 0, 1080 });
    EXPECT_NEAR(world.x, 100 - 7.5f, 1e-4);
    EXPECT_NEAR(world.y, -20 + 5, 1e-4);
    // A corner, a point with a fraction and the far corner must all survive the way there and
    // back.
    for (Vec2 p : { Vec2 { 0, 0 }, Vec2 { 333.5f, 1001 }, Vec2 { 1620, 1080 } }) {
        Vec2 back = w.camera->worldToScreen(w.camera->screenToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }

    w.engine->setResolution(1920, 1200);
    // y = -15 is 5 units above the camera, the upper edge of the view, and so lands on the new
    // height of 1200.
    EXPECT_NEAR(w.camera->worldToScreen({ 100, -15 }).y, 1200, 1e-3) << "the size holds at any resolution";
}

TEST(World, WithoutAMainCameraNothingIsFoundAndTheWorldDrawsNothing)
{
    Testing::EngineFixture f;
    f.engine->setSceneList({ "W" });
    f.engine->registerScene("W", [](Object& r) {
        r.addChild("Other Camera").add<Camera>();
        auto& line = r.addChild("line").add<Polyline>();
        // Runs through the world's origin, as the dot is meant to stand in the view too; with a
        // main camera the pixel read below would not be plain background.
        line.setPoints({ { -100, 0 }, { 100, 0 } });
        r.addChild("dot").add<WorldSprite>();
    });
    ASSERT_TRUE(f.engine->loadSceneNow("W"));
    EXPECT_EQ(Camera::main(*f.engine), nullptr);
    f.frames(1);
    EXPECT_EQ(
        f.engine->framebuffer().pixelColor(810, 540), QColor(RenderContext::qcolor(Theme::background())));
}

TEST(World, APolylineDrawsThroughTheCameraAndGrowsAsPointsAreAdded)
{
    Polyline* line = nullptr;
    World w([&](Object& r) {
        // The builder runs inside World's constructor, so the pointer is set by the time the test
        // goes on.
        line = &r.addChild("line").add<Polyline>();
        line->setColor(Color::rgb(255, 0, 0));
        line->setWidth(10);
    });
    // The world's origin is the screen's centre (810, 540).
    line->addPoint({ -400, 0 });
    // The line now covers x from 410 to 810 on the screen at y = 540; 610 is its middle and 1010
    // lies beyond its end.
    line->addPoint({ 0, 0 });
    w.frames(1);
    QColor red(255, 0, 0);
    EXPECT_EQ(w.pixel({ 610, 540 }), red);
    EXPECT_NE(w.pixel({ 1010, 540 }), red) << "not yet drawn there";
    EXPECT_NE(w.pixel({ 610, 560 }), red) << "ten units wide, not more";

    // Straight up from the centre to (810, 840), so (810, 740) is on the new segment.
    line->addPoint({ 0, 300 });
    w.frames(1);
    EXPECT_EQ(w.pixel({ 610, 540 }), red) << "the old points stay";
    EXPECT_EQ(w.pixel({ 810, 740 }), red) << "the new segment is drawn";

    // Turns the first segment over to the right half, x from 810 to 1210: the old place must be
    // cleared and the new one painted.
    line->setPoint(0, { 400, 0 });
    w.frames(1);
    EXPECT_NE(w.pixel({ 610, 540 }), red) << "a moved point redraws the line";
    EXPECT_EQ(w.pixel({ 1010, 540 }), red);

    w.camera->setOrthographicSize(270); // two pixels per unit
    w.frames(1);
    EXPECT_EQ(w.pixel({ 810 + 2 * 300, 540 }), red) << "the camera's scale applies to a drawn line";
    // Eight pixels off the middle: inside the scaled half width of 10 pixels, outside the unscaled
    // one of 5.
    EXPECT_EQ(w.pixel({ 810 + 2 * 300, 548 }), red) << "and to its width";

    line->setEnabled(false);
    w.frames(1);
    EXPECT_NE(w.pixel({ 810 + 2 * 300, 540 }), red) << "a switched-off line is not drawn";
}

// The same as a line drawn by itself, though only the points added since the last frame
// are painted: whatever else changes paints the layer again.
TEST(World, AnInkLayerDrawsItsLinesAsTheyWouldDrawThemselves)
{
    Polyline* line = nullptr;
    Polyline* other = nullptr;
    InkLayer* layer = nullptr;
    World w([&](Object& r) {
        // The lines are children of the layer's object, but it is drawInto below that sends their
        // ink to the layer.
        layer = &r.addChild("ink").add<InkLayer>();
        line = &layer->object().addChild("line").add<Polyline>();
        other = &layer->object().addChild("other").add<Polyline>();
        for (auto* l : { line, other }) {
            l->setColor(Color::rgb(255, 0, 0));
            l->setWidth(10);
            l->drawInto(*layer);
        }
    });
    line->addPoint({ -400, 0 });
    line->addPoint({ 0, 0 });
    other->addPoint({ 0, -200 });
    other->addPoint({ 200, -200 });
    w.frames(1);
    QColor red(255, 0, 0);
    EXPECT_EQ(w.pixel({ 610, 540 }), red);
    // The second line runs from (810, 340) to (1010, 340) on the screen.
    EXPECT_EQ(w.pixel({ 910, 340 }), red) << "every line of the layer";
    EXPECT_NE(w.pixel({ 1010, 540 }), red);
    EXPECT_NE(w.pixel({ 610, 560 }), red) << "ten units wide, not more";

    line->addPoint({ 0, 300 });
    w.frames(1);
    EXPECT_EQ(w.pixel({ 610, 540 }), red) << "the old points stay";
    EXPECT_EQ(w.pixel({ 810, 740 }), red) << "the new segment is painted";

    // Adding points can build on what is painted, but moving one cannot: the old ink has to go.
    line->setPoint(0, { 400, 0 });
    w.frames(1);
    EXPECT_NE(w.pixel({ 610, 540 }), red) << "a moved point paints the line again";
    EXPECT_EQ(w.pixel({ 1010, 540 }), red);

    w.camera->setOrthographicSize(270);
    w.frames(1);
    EXPECT_EQ(w.pixel({ 810 + 2 * 300, 540 }), red) << "the camera's scale applies";
    EXPECT_EQ(w.pixel({ 810 + 2 * 300, 548 }), red) << "and to the width";

    line->setEnabled(false);
    w.frames(1);
    EXPECT_NE(w.pixel({ 810 + 2 * 300, 540 }), red) << "a switched-off line is not drawn";
    // At two pixels a unit the world point (100, -200) shows at (1010, 140). Painting the layer
    // again without one line must bring back the other.
    EXPECT_EQ(w.pixel({ 810 + 2 * 100, 540 - 2 * 200 }), red) << "the others are";

    w.engine->destroy(other->object());
    // The object goes during the first frame, and the second is sure to be drawn without it.
    w.frames(2);
    EXPECT_NE(w.pixel({ 810 + 2 * 100, 540 - 2 * 200 }), red) << "a removed line leaves no ink";
    // The switched-off line still belongs to the layer and is counted; the destroyed one is not.
    EXPECT_EQ(layer->lineCount(), 1);
}

TEST(World, ALongLineKeepsGrowingAcrossTheScreenAndFollowsTheCamera)
{
    Polyline* line = nullptr;
    World w([&](Object& r) {
        line = &r.addChild("ink").add<Polyline>();
        line->setColor(Color::rgb(0, 128, 0));
        line->setWidth(8);
    });
    QColor green(0, 128, 0);
    // A stroke long enough to be kept as a picture, along y = 0 from x = -700 to -500.
    for (int i = 0; i <= 200; ++i)
        line->addPoint({ -700.f + i, 0 });
    w.frames(1);
    EXPECT_EQ(w.pixel({ 810 - 600, 540 }), green);
    EXPECT_NE(w.pixel({ 810 - 600, 550 }), green);

    // It grows far beyond where it started, a point a frame, as a finger draws.
    for (int i = 1; i <= 120; ++i) {
        // Rises 3 units for every 10 to the right and ends at (700, 360). The point checked on the
        // way, (200, 210), is the one of i = 70.
        line->addPoint({ -500.f + 10 * i, 3.f * i });
        // A frame for each point makes the picture grow in many small steps instead of being
        // painted once at the end.
        w.frames(1);
    }
    EXPECT_EQ(w.pixel({ 810 - 600, 540 }), green) << "the first points stay";
    EXPECT_EQ(w.pixel({ 810 + 700, 540 + 360 }), green) << "the last point is drawn";
    EXPECT_EQ(w.pixel({ 810 + 200, 540 + 210 }), green) << "and the way to it";

    // Raising the camera by 100 units lowers everything on the screen by 100 pixels, from 540 to
    // 440.
    w.camera->setPosition({ 0, 100 });
    w.frames(1);
    EXPECT_NE(w.pixel({ 810 - 600, 540 }), green) << "a moved camera draws the line anew";
    EXPECT_EQ(w.pixel({ 810 - 600, 440 }), green);

    line->setPoint(0, { -700, -300 });
    w.frames(1);
    // The first segment now runs from (-700, -300) up to (-699, 0); this is its middle, y = -150,
    // less the camera's 100.
    EXPECT_EQ(w.pixel({ 810 - 700, 540 - 100 - 150 }), green) << "a moved point draws the line anew";
    EXPECT_EQ(w.pixel({ 810 - 600, 440 }), green);
}

TEST(World, AMarkerIsDrawnAtItsWorldPosition)
{
    WorldSprite* marker = nullptr;
    World w([&](Object& r) {
        marker = &r.addChild("marker").add<WorldSprite>();
        marker->setColor(Color::rgb(0, 0, 255));
        marker->setSize(60);
    });
    marker->setPosition({ 200, -100 });
    w.frames(1);
    EXPECT_EQ(w.pixel({ 1010, 440 }), QColor(0, 0, 255));
    // The size is the full extent: 60 pixels reach 30 to either side, so 25 is inside and 40
    // outside.
    EXPECT_EQ(w.pixel({ 1010 + 25, 440 }), QColor(0, 0, 255));
    EXPECT_NE(w.pixel({ 1010 + 40, 440 }), QColor(0, 0, 255));
    marker->object().setActive(false);
    w.frames(1);
    EXPECT_NE(w.pixel({ 1010, 440 }), QColor(0, 0, 255));
}

TEST(World, BoxesOverlapByTheirTurnedShapeNotTheirBounds)
{
    // One box to hold against the fixed one. In the second case the bounds reach in, to about x =
    // 41 and y = 1. Along the box's short axis, though, the centres are 84.9 apart while the two
    // half extents add up to 43.9, so a gap remains. Moved in to (40, 20) and turned the other
    // way, the distance there is 14.1 and no axis separates them. Touching counts as apart: 10 is
    // exactly 5 + 5, and 9.9 is less.
    struct Case {
        char const* what;
        Vec2 centre;
        Vec2 size;
        float degrees;
        bool overlaps;
    };
    // Against a box of 100 x 10 at the origin, lying along x.
    Case const cases[] = {
        { "crossing at right angles", { 0, 0 }, { 100, 10 }, 90, true },
        { "a turned box whose bounds reach but whose shape does not", { 80, 40 }, { 100, 10 }, -45, false },
        { "the same turn, moved in", { 40, 20 }, { 100, 10 }, 45, true },
        { "side by side along y, touching only", { 0, 10 }, { 100, 10 }, 0, false },
        { "side by side along y, a little into each other", { 0, 9.9f }, { 100, 10 }, 0, true },
        { "end to end along x, apart", { 101, 0 }, { 100, 10 }, 0, false },
        { "inside", { 0, 0 }, { 20, 2 }, 10, true },
    };
    World w;
    auto& fixed = box(*w.root, "fixed", { 0, 0 }, { 100, 10 });
    // No frame runs here: overlaps works from the boxes as they stand. Earlier boxes stay in the
    // scene but are not compared with later ones.
    for (auto const& c : cases) {
        auto& other = box(*w.root, c.what, c.centre, c.size, c.degrees);
        EXPECT_EQ(fixed.overlaps(other), c.overlaps) << c.what;
        EXPECT_EQ(other.overlaps(fixed), c.overlaps) << c.what << " (the other way)";
    }
}

TEST(World, ContactsBeginAndEndOnceAfterTheFrameStepAndOnlyBetweenObjects)
{
    World w;
    auto& a = box(*w.root, "a", { 0, 0 }, { 100, 10 });
    auto& b = box(*w.root, "b", { 0, 300 }, { 100, 10 }, 90);
    auto& mover = b.object().add<Mover>();
    // Must agree with where the box was placed, because the first update moves it to the target.
    mover.target = { 0, 300 };
    // A second box on a's own object never touches a.
    auto& second = a.object().add<BoxCollider>();
    // Lies within a's own box, so the empty log below shows that boxes of one object are not
    // paired. It spans x from -49 to -41, clear of b's -5 to 5 when b comes to the origin, so b
    // meets a single box.
    second.setCenter({ -45, 0 });
    second.setSize({ 8, 8 });
    auto& logA = *a.object().get<ContactLog>();
    auto& logB = *b.object().get<ContactLog>();

    w.frames(2);
    EXPECT_TRUE(logA.calls.empty());

    mover.target = { 0, 0 };
    w.frames(1);
    EXPECT_EQ(logA.calls, (std::vector<std::string> { "began b" }))
        << "a box moved in the frame step meets in that same frame";
    EXPECT_EQ(logB.calls, (std::vector<std::string> { "began a" }));

    w.frames(5);
    EXPECT_EQ(logA.calls.size(), 1u) << "a lasting overlap begins once";

    mover.target = { 0, 300 };
    w.frames(1);
    EXPECT_EQ(logA.calls, (std::vector<std::string> { "began b", "ended b" }));

    mover.target = { 0, 0 };
    w.frames(1);
    // Neither box has moved, so the end comes from the hiding alone; showing b again begins the
    // contact anew.
    b.object().setActive(false);
    w.frames(1);
    EXPECT_EQ(logA.calls.back(), "ended b") << "a hidden box ends its contacts";
    b.object().setActive(true);
    w.frames(1);
    EXPECT_EQ(logA.calls.back(), "began b");

    w.engine->destroy(b.object());
    w.frames(1);
    // The name in the entry shows that the other box could still be reached when the end was
    // reported.
    EXPECT_EQ(logA.calls.back(), "ended b") << "a box waiting to be destroyed ends its contacts";
    EXPECT_TRUE(w.engine->contacts().current().empty());
}

TEST(World, ARenewedBoxBeginsItsLastingContactsAgain)
{
    World w;
    auto& a = box(*w.root, "a", { 0, 0 }, { 100, 10 });
    box(*w.root, "b", { 0, 0 }, { 100, 10 }, 90);
    w.frames(2);
    // A reference to the live vector, so later frames show up in it without another look-up.
    auto& log = a.object().get<ContactLog>()->calls;
    EXPECT_EQ(log, (std::vector<std::string> { "began b" }));
    // The boxes lie still, and without this call the lasting overlap would report nothing more.
    a.renew();
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string> { "began b", "ended b", "began b" }))
        << "ended first, so that a flag set by a beginning stays set";
    w.frames(3);
    EXPECT_EQ(log.size(), 3u);
}

TEST(World, AFilterKeepsChosenOverlapsFromCountingAsContacts)
{
    World w;
    auto& a = box(*w.root, "a", { 0, 0 }, { 100, 10 });
    auto& b = box(*w.root, "b", { 0, 0 }, { 100, 10 }, 90);
    bool ignore = true;
    // True lets an overlap count. The flag is captured by reference, so changing it changes the
    // filter's answer without setting the filter again.
    a.setFilter([&](BoxCollider const& other) { return !(ignore && &other == &b); });
    w.frames(1);
    EXPECT_TRUE(a.object().get<ContactLog>()->calls.empty());
    EXPECT_TRUE(b.object().get<ContactLog>()->calls.empty()) << "either box's filter is enough";
    ignore = false;
    // Nothing moved, yet the contact begins: filters are asked again for overlaps that already
    // exist.
    w.frames(1);
    EXPECT_EQ(a.object().get<ContactLog>()->calls, (std::vector<std::string> { "began b" }));
}

// The ink's picture has the size of the picture drawn into: a window larger than the
// frame shows ink up to its far corner, and a capture at the frame's size shows it too.
TEST(World, InkReachesTheCornersOfAWindowLargerThanTheFrame)
{
    Polyline* line = nullptr;
    World w([&](Object& r) {
        auto& layer = r.addChild("ink").add<InkLayer>();
        line = &layer.object().addChild("line").add<Polyline>();
        line->setColor(Color::rgb(255, 0, 0));
        line->setWidth(10);
        line->drawInto(layer);
    });
    // World units are frame pixels from the centre: the frame's bottom right corner.
    line->addPoint({ 700, -440 });
    // At x = 780 the line is at about y = -511, so (780, -510) is well within its half width of 5.
    line->addPoint({ 790, -520 });
    w.engine->setDisplaySize(2430, 1620);
    w.frames(1);
    // At 1.5 times the frame's size the point checked falls on (2385, 1575), beyond the 1620 x
    // 1080 that a picture of the frame's size would cover.
    auto const& window = w.engine->displayImage();
    // 1.5 window pixels a frame pixel, y downwards in the window.
    EXPECT_EQ(window.pixelColor(static_cast<int>(1.5 * (810 + 780)), static_cast<int>(1.5 * (540 + 510))),
        QColor(255, 0, 0));
    EXPECT_EQ(w.pixel({ 810 + 780, 540 - 510 }), QColor(255, 0, 0)) << "and in the frame's capture";
}

// An ink layer of the next scene paints into the picture the last one let go of, cleared
// of its ink; one that starts without ink has its picture made on the worker thread.
TEST(World, TheNextInkLayerStartsWithoutTheLastOnesInk)
{
    // These three are captured by reference: every load builds the line from the points as they
    // are then and sets the pointers to the new scene's objects.
    std::vector<Vec2> points { { -400, 0 }, { 0, 0 } };
    InkLayer* layer = nullptr;
    Polyline* line = nullptr;
    World w([&](Object& r) {
        layer = &r.addChild("ink").add<InkLayer>();
        line = &layer->object().addChild("line").add<Polyline>();
        line->setColor(Color::rgb(255, 0, 0));
        line->setWidth(10);
        line->drawInto(*layer);
        for (auto p : points)
            line->addPoint(p);
    });
    w.frames(1);
    QColor red(255, 0, 0);
    ASSERT_EQ(w.pixel({ 610, 540 }), red);

    // Round the place of the old ink, so that the part put on the frame holds it.
    points = { { -400, -200 }, { -400, 200 }, { 0, 200 } };
    // The new line runs up at x = 410 and then right at y = 740, around (610, 540) without
    // touching it, so red there could come only from old ink.
    ASSERT_TRUE(w.engine->loadSceneNow("W"));
    w.frames(1);
    EXPECT_NE(w.pixel({ 610, 540 }), red) << "the last scene's ink is gone";
    EXPECT_EQ(w.pixel({ 410, 640 }), red) << "the new ink shows";
    EXPECT_EQ(w.pixel({ 610, 740 }), red);
    // The picture let go of was taken up again and not left beside a new one.
    EXPECT_EQ(w.engine->sparePictures().count(), 0);

    // At a new size no picture let go of fits.
    points.clear();
    w.engine->setResolution(1200, 800);
    ASSERT_TRUE(w.engine->loadSceneNow("W"));
    w.frames(1);
    // The builder ran with no points, so the layer has nothing to paint and need not hold up this
    // frame.
    EXPECT_FALSE(layer->hasPicture()) << "none in hand: without ink it waits for the worker's";
    w.frames(1);
    EXPECT_TRUE(layer->hasPicture());
    // The pointer is that of the latest load. The screen's centre is now (600, 400), and the line
    // runs left from it through (400, 400).
    line->addPoint({ -400, 0 });
    line->addPoint({ 0, 0 });
    w.frames(1);
    EXPECT_EQ(w.pixel({ 400, 400 }), red);
}
