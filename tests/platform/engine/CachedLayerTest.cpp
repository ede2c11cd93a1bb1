#include "platform/engine/CachedLayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/Picture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace Platform;

namespace {

// A scene of two cards side by side, the left one under a cached layer, with a label
// and a button on it; the right one drawn directly.
struct LayerScene : Testing::EngineFixture {
    CachedLayer* layer { nullptr };
    Object* cached { nullptr };
    Panel* card { nullptr };
    Label* label { nullptr };
    Panel* outside { nullptr };

    LayerScene()
    {
        auto& root = engine->sceneRoot();
        cached = &root.addChild("cached", Rect::anchored(0, 0, 400, 540, 700, 900));
        layer = &cached->add<CachedLayer>();
        auto& cardObject = Ui::panel(*cached, "card", Rect::fill(20), Color::rgb(200, 220, 255), 24);
        card = cardObject.get<Panel>();
        label = Ui::label(cardObject, "caption", Rect::anchored(0.5f, 1, 0, -100, 600, 90), "First",
            Theme::textHeading, Theme::text())
                    .get<Label>();
        Ui::button(cardObject, "press", Rect::anchored(0.5f, 0, 0, 120, 300, Theme::buttonHeight), "Go",
            Button::Style::Primary);
        outside = Ui::panel(
            root, "outside", Rect::anchored(0, 0, 1200, 540, 500, 500), Color::rgb(255, 200, 0), 0)
                      .get<Panel>();
    }

    // The frame drawn with the layer, and the same frame drawn directly.
    std::pair<QImage, QImage> withAndWithout()
    {
        QImage with = engine->framebuffer().copy();
        layer->setEnabled(false);
        QImage without = engine->framebuffer().copy();
        layer->setEnabled(true);
        return { with, without };
    }
};

} // namespace

// The layer is painted once and then only when something in it changes; a change beside
// it, or a frame in which nothing changed, leaves its picture as it was.
TEST(CachedLayer, PaintsAgainOnlyWhenSomethingUnderItChanges)
{
    LayerScene s;
    s.frames(1);
    ASSERT_EQ(s.layer->paintCount(), 1);
    s.frames(3);
    s.engine->framebuffer();
    EXPECT_EQ(s.layer->paintCount(), 1) << "frames that change nothing";
    s.outside->setFill(Color::rgb(0, 200, 0));
    s.frames(1);
    EXPECT_EQ(s.layer->paintCount(), 1) << "a change outside the layer";

    auto* press = s.engine->find("press");
    std::vector<std::pair<char const*, std::function<void()>>> const changes {
        { "a label's new text", [&] { s.label->setText("Second"); } },
        { "a panel's new colour", [&] { s.card->setFill(Color::rgb(255, 230, 230)); } },
        { "an object hidden", [&] { press->setActive(false); } },
        { "an object shown", [&] { press->setActive(true); } },
        { "an object moved", [&] { press->setRect(Rect::anchored(0.5f, 0, 0, 200, 300, 90)); } },
        { "a child added", [&] { Ui::panel(*s.cached, "dot", Rect::centered(60, 60, 40, 40), {}, 20); } },
        { "a child destroyed", [&] { s.engine->destroy(*s.engine->find("dot")); } },
        { "a component switched off", [&] { s.card->setEnabled(false); } },
        { "the layer's object moved", [&] { s.cached->setRect(Rect::anchored(0, 0, 380, 540, 700, 900)); } },
        { "a new resolution", [&] { s.engine->setResolution(1200, 800); } },
    };
    for (auto const& [what, change] : changes) {
        long long before = s.layer->paintCount();
        change();
        s.frames(2);
        EXPECT_EQ(s.layer->paintCount(), before + 1) << what;
        auto [with, without] = s.withAndWithout();
        EXPECT_TRUE(with == without) << "after " << what << " the screen is what direct drawing gives";
    }
}

// A finger on a button of the layer shows the press at once and lifts it again.
TEST(CachedLayer, APressOnAControlInsideShowsAtOnce)
{
    LayerScene s;
    s.frames(1);
    auto* press = s.engine->find("press");
    QImage before = s.engine->framebuffer().copy();
    Vec2 at = s.engine->canvasToScreen(press->box().center());
    s.engine->queueInput({ InputEvent::Type::TouchDown, 0, at });
    s.frames(1);
    auto [down, downDirect] = s.withAndWithout();
    EXPECT_FALSE(down == before) << "the pressed look shows";
    EXPECT_TRUE(down == downDirect);
    s.engine->queueInput({ InputEvent::Type::TouchUp, 0, at });
    s.frames(1);
    EXPECT_TRUE(s.engine->framebuffer() == before);
}

// The window's size and the capture's each keep their picture, and both are what direct
// drawing gives, also at a scale that puts the boxes between pixels.
TEST(CachedLayer, AWindowSizeAndTheCaptureSizeEachMatchDirectDrawing)
{
    LayerScene s;
    s.engine->setDisplaySize(1001, 667);
    s.frames(1);
    QImage window = s.engine->displayImage().copy();
    QImage capture = s.engine->framebuffer().copy();
    s.frames(1);
    long long painted = s.layer->paintCount();
    EXPECT_EQ(painted, 2) << "one picture per size";
    s.engine->framebuffer();
    s.frames(1);
    EXPECT_EQ(s.layer->paintCount(), painted) << "taking a capture again paints nothing new";

    s.layer->setEnabled(false);
    s.frames(1);
    EXPECT_TRUE(s.engine->displayImage() == window);
    EXPECT_TRUE(s.engine->framebuffer() == capture);
}

// New pictures fault their memory in as they are painted, so a frame makes one at most:
// a second layer that needs one draws directly, the same pixels, and makes its own in the
// next frame.
TEST(CachedLayer, AFrameMakesOneNewPictureAndTheOtherLayersDrawDirectly)
{
    Testing::EngineFixture f;
    auto& root = f.engine->sceneRoot();
    std::vector<CachedLayer*> layers;
    for (float x : { 400.0f, 1200.0f }) {
        auto& holder = root.addChild("holder");
        layers.push_back(&holder.add<CachedLayer>());
        layers.back()->setOpaque(true);
        Ui::panel(holder, "card", Rect::anchored(0, 0, x, 540, 600, 800), Color::rgb(0, 120, 200), 30)
            .get<Panel>()
            ->setShadow(true);
    }
    auto painted = [&] { return layers[0]->paintCount() + layers[1]->paintCount(); };
    f.frames(1);
    EXPECT_EQ(painted(), 1) << "one new picture in the first frame";
    QImage firstFrame = f.engine->displayImage().copy();
    f.frames(1);
    EXPECT_EQ(painted(), 2) << "the other layer's picture in the next";
    f.frames(2);
    EXPECT_EQ(painted(), 2) << "and then none";

    QImage with = f.engine->framebuffer().copy();
    for (auto* layer : layers)
        layer->setEnabled(false);
    QImage without = f.engine->framebuffer().copy();
    EXPECT_TRUE(firstFrame == without) << "the frame drawn partly directly";
    EXPECT_TRUE(with == without) << "both pictures";
}

// An opaque layer whose object spans the screen holds only what its content covers, so a
// bar drawn before it, beside its content, still shows each change of its own.
TEST(CachedLayer, AnOpaqueLayerCoversOnlyWhatItsContentCovers)
{
    Testing::EngineFixture f;
    auto& root = f.engine->sceneRoot();
    auto* bar = Ui::panel(root, "bar", Rect::anchored(0, 1, 810, -50, 1620, 100), Color::rgb(40, 30, 60), 0)
                    .get<Panel>();
    auto& holder = root.addChild("holder");
    auto& layer = holder.add<CachedLayer>();
    layer.setOpaque(true);
    Ui::panel(holder, "dot", Rect::anchored(0, 0, 400, 300, 200, 200), Color::rgb(0, 150, 0), 100);
    f.frames(1);
    bar->setFill(Color::rgb(200, 0, 0));
    f.frames(1);
    EXPECT_EQ(layer.paintCount(), 1);
    EXPECT_EQ(f.engine->framebuffer().pixel(810, 50), QColor(200, 0, 0).rgb())
        << "the bar's new colour shows";
}

// A layer hidden, itself or with the object that holds it, lets its picture go after the
// frame, and shown again it paints a whole new one, the same as before it was hidden.
TEST(CachedLayer, AHiddenLayerIsPaintedAgainWhenShown)
{
    Testing::EngineFixture f;
    auto& root = f.engine->sceneRoot();
    auto& holder = root.addChild("holder");
    auto& cached = holder.addChild("cached", Rect::anchored(0, 0, 400, 540, 700, 900));
    auto& layer = cached.add<CachedLayer>();
    Ui::panel(cached, "card", Rect::fill(20), Color::rgb(200, 220, 255), 24).get<Panel>()->setShadow(true);
    Ui::label(cached, "caption", Rect::anchored(0.5f, 1, 0, -100, 600, 90), "First", Theme::textHeading,
        Theme::text());
    f.frames(1);
    QImage shown = f.engine->framebuffer().copy();

    for (Object* hidden : { &cached, &holder }) {
        long long painted = layer.paintCount();
        long long partly = layer.partialPaintCount();
        hidden->setActive(false);
        f.frames(2);
        EXPECT_FALSE(f.engine->framebuffer() == shown) << hidden->name() << " hidden";
        hidden->setActive(true);
        f.frames(2);
        EXPECT_EQ(layer.paintCount(), painted + 1) << hidden->name();
        EXPECT_EQ(layer.partialPaintCount(), partly) << hidden->name() << ": a whole new picture";
        EXPECT_TRUE(f.engine->framebuffer() == shown) << hidden->name() << " shown again";
    }

    // Hidden and shown within one frame, it keeps its picture and paints only that part.
    long long partly = layer.partialPaintCount();
    cached.setActive(false);
    cached.setActive(true);
    f.frames(2);
    EXPECT_EQ(layer.partialPaintCount(), partly + 1);
    EXPECT_TRUE(f.engine->framebuffer() == shown);
}

// A scene loaded after itself paints into the pictures the last one let go of: an opaque
// page and a veil over the screen (transparent where nothing is drawn), each with a card
// that moves between the loads. What shows is what new pictures give, with no trace of
// the last card, and no picture is kept past the first frame.
TEST(CachedLayer, ALayerOfTheNextSceneStartsFromAPictureLetGoOfAsFromANewOne)
{
    Testing::EngineFixture f;
    float cardX = 300;
    f.engine->setSceneList({ "P" });
    f.engine->registerScene("P", [&cardX](Object& root) {
        for (bool opaque : { true, false }) {
            auto& holder = root.addChild(opaque ? "page" : "veil");
            holder.add<CachedLayer>().setOpaque(opaque);
            auto fill = opaque ? Color::rgb(250, 250, 240) : Color::rgb(20, 10, 40).withAlpha(0.4f);
            Ui::panel(holder, "under", Rect::fill(), fill, 0);
            Ui::panel(holder, "card", Rect::anchored(0, 0, cardX + (opaque ? 0 : 800), 500, 300, 400),
                Color::rgb(0, 120, 200), 30)
                .get<Panel>()
                ->setShadow(true);
        }
    });
    auto load = [&](float x) {
        cardX = x;
        EXPECT_TRUE(f.engine->loadSceneNow("P"));
    };
    load(300);
    // Both pictures are new: the veil draws directly and makes its own a frame later.
    f.frames(2);
    QImage first = f.engine->framebuffer().copy();

    load(500);
    EXPECT_EQ(f.engine->sparePictures().count(), 2) << "the page's picture and the veil's";
    f.frames(1);
    EXPECT_EQ(f.engine->sparePictures().count(), 0) << "both taken again";
    EXPECT_FALSE(f.engine->framebuffer() == first) << "the cards moved";
    auto* page = f.engine->find("page")->get<CachedLayer>();
    QImage withPage = f.engine->framebuffer().copy();
    page->setEnabled(false);
    EXPECT_TRUE(f.engine->framebuffer() == withPage) << "the opaque page is what direct drawing gives";
    page->setEnabled(true);

    load(300);
    f.frames(1);
    EXPECT_TRUE(f.engine->framebuffer() == first) << "the cards where they were first";

    // One scene's pictures that the next does not take are let go after its first frame.
    f.engine->setResolution(1200, 800);
    load(300);
    f.frames(1);
    EXPECT_EQ(f.engine->sparePictures().count(), 0);
}

// A part of the screen drawn alone: only the objects asked for, a hidden one left out,
// and a layer painted already given as it was kept, pixel for pixel as on the screen.
TEST(CachedLayer, APartDrawnAloneTakesTheKeptPicture)
{
    LayerScene s;
    s.frames(1);
    long long const painted = s.layer->paintCount();
    QImage const screen = s.engine->framebuffer().copy();
    auto& cover = Ui::panel(s.engine->sceneRoot(), "cover", Rect::fill(), Color::rgb(255, 0, 0), 0);

    QImage part = s.engine->renderOffscreen({ s.cached, &s.outside->object(), &cover }).image();
    EXPECT_EQ(s.layer->paintCount(), painted) << "the kept picture is copied";
    EXPECT_EQ(part.pixel(10, 10), QColor(255, 0, 0).rgb()) << "what is asked for last is drawn over the rest";

    cover.setActive(false);
    part = s.engine->renderOffscreen({ s.cached, &cover }).image();
    QImage alone = s.engine->renderOffscreen({ s.cached }).image();
    EXPECT_EQ(part, alone) << "a hidden object is left out";
    QRect card(0, 0, 400 + 350 + 20, 1080);
    EXPECT_EQ(alone.copy(card), screen.copy(card)) << "the layer's part is the screen's";
    EXPECT_EQ(alone.pixel(1200, 540), RenderContext::qcolor(Theme::background()).rgb())
        << "what was not asked for is not drawn";
}

// Under a cover of one opaque colour over the whole frame nothing is drawn, and the
// frame is the cover's colour to the last pixel; a cover that may leave any pixel of
// what lies under it showing lets all of it be drawn.
TEST(CachedLayer, NothingUnderAnOpaqueCoverOfTheWholeFrameIsDrawn)
{
    struct Case {
        char const* what;
        Rect rect;
        Color fill;
        float radius;
        bool drawsUnder;
    } const cases[] = {
        { "a plain cover", Rect::fill(), Color::rgb(240, 240, 245), 0, false },
        { "one larger than the frame", Rect::fill(-30), Color::rgb(240, 240, 245), 0, false },
        { "a see-through veil", Rect::fill(), Color::rgb(0, 0, 0).withAlpha(0.5f), 0, true },
        { "a rounded one", Rect::fill(), Color::rgb(240, 240, 245), 12, true },
        { "one a pixel short", Rect::fill(1), Color::rgb(240, 240, 245), 0, true },
    };
    for (auto const& c : cases) {
        LayerScene s;
        auto& cover = Ui::panel(s.engine->sceneRoot(), "cover", c.rect, c.fill, c.radius);
        cover.setActive(false);
        s.frames(1);
        cover.setActive(true);
        s.label->setText("Changed under the cover");
        long long const painted = s.layer->paintCount();
        s.frames(1);
        EXPECT_EQ(s.layer->paintCount() > painted, c.drawsUnder) << c.what;
        if (!c.drawsUnder) {
            QImage plain(s.engine->framebuffer().size(), QImage::Format_RGB32);
            plain.fill(RenderContext::qcolor(c.fill));
            EXPECT_EQ(s.engine->framebuffer(), plain) << c.what;
        }
    }
}
