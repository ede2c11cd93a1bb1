#include "exercises/ExerciseRun.h"
#include "platform/engine/CachedLayer.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/Image.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

void collectLayers(Object& o, std::vector<CachedLayer*>& out)
{
    if (auto* layer = o.get<CachedLayer>())
        out.push_back(layer);
    for (auto const& child : o.children())
        collectLayers(*child, out);
}

// A measuring scene drawn every frame, whose frame can be drawn again without its layers.
struct DrawnRun : Testing::ExerciseRun {
    explicit DrawnRun(std::string const& scene)
        : ExerciseRun(scene)
    {
        engine().setRenderingEnabled(true);
    }

    std::vector<CachedLayer*> layers()
    {
        std::vector<CachedLayer*> out;
        collectLayers(engine().sceneRoot(), out);
        return out;
    }

    // The frame as the layers give it and as direct drawing gives it, which must be the
    // same picture, pixel for pixel.
    void expectSameWithoutLayers(char const* when)
    {
        QImage with = engine().framebuffer().copy();
        auto all = layers();
        ASSERT_FALSE(all.empty());
        for (auto* layer : all)
            layer->setEnabled(false);
        QImage without = engine().framebuffer().copy();
        for (auto* layer : all)
            layer->setEnabled(true);
        EXPECT_TRUE(with == without) << when;
    }
};

} // namespace

// The coordination test's points: one picture painted when the scene starts and again
// only when a point changes; the frame shows what drawing every point gives.
TEST(CachedScenes, TheCoordinationPointsArePaintedOnlyWhenAPointChanges)
{
    DrawnRun run("PurduePegboardTest");
    run.runTo(216);
    auto* points = run.object("puntos").get<CachedLayer>();
    ASSERT_NE(points, nullptr);
    long long painted = points->paintCount();
    run.frames(30);
    EXPECT_EQ(points->paintCount(), painted)
        << "the countdown's end and a second of the test change no point";

    // A finger on point 3: pressed at once, turned to the pressed picture as it lifts.
    Vec2 at = run.centreOf("botones[3]");
    run.down(0, at);
    run.frames(1);
    EXPECT_EQ(points->paintCount(), painted + 1) << "the pressed look";
    run.expectSameWithoutLayers("a point under a finger");
    run.up(0);
    run.frames(1);
    run.expectSameWithoutLayers("a point pressed");
    EXPECT_NE(run.object("botones[3]").get<Image>()->path().find("punto_pulsado"), std::string::npos);
    run.frames(1);
    painted = points->paintCount();
    run.frames(20);
    EXPECT_EQ(points->paintCount(), painted) << "nothing changes while no finger is down";
}

// The drawing test's page and model: the model, decoded on the worker thread, shows in
// the layer once it is there, and the frame with ink over it is what direct drawing gives.
TEST(CachedScenes, TheDrawingTestsModelShowsThroughItsLayerAsDrawnDirectly)
{
    DrawnRun run("GrafoTest");
    run.app.services().settings().setFloat("dpi", 160);
    run.frames(2);
    auto* model = run.object("imagen[0]").get<Image>();
    EXPECT_TRUE(model->hasPicture()) << "handed over by the frame after the start";
    auto* page = run.object("fondo").get<CachedLayer>();
    ASSERT_NE(page, nullptr);
    run.expectSameWithoutLayers("the model");
    run.runTo(70);
    long long painted = page->paintCount();
    Vec2 from = run.engine().canvasToScreen({ 560, 260 });
    run.down(0, from);
    run.frames(1);
    for (int i = 1; i <= 20; ++i) {
        run.engine().queueInput({ InputEvent::Type::TouchMove, 0, from + Vec2 { 4.f * i, 9.f * i } });
        run.frames(1);
    }
    EXPECT_EQ(page->paintCount(), painted) << "ink does not paint the page again";
    run.expectSameWithoutLayers("ink over the model");
}

// The next figure paints into the pictures the last one let go of: its frames are what the
// first figure's were before any ink, with no trace of that ink or of the results panel.
TEST(CachedScenes, TheNextFigureShowsNothingOfTheLastOnesPictures)
{
    DrawnRun run("GrafoTest");
    run.app.services().settings().setFloat("dpi", 160);
    run.frames(2);
    QImage fresh = run.engine().framebuffer().copy();
    run.runTo(70);
    Vec2 from = run.engine().canvasToScreen({ 560, 260 });
    run.down(0, from);
    run.frames(1);
    for (int i = 1; i <= 40; ++i) {
        run.engine().queueInput({ InputEvent::Type::TouchMove, 0, from + Vec2 { 12.f * i, 9.f * i } });
        run.frames(1);
    }
    run.up(0);
    run.frames(1);
    run.tap(run.centreOf("siguiente"));
    run.frames(2);
    ASSERT_TRUE(run.shown("PanelResultados"));

    ASSERT_TRUE(run.engine().loadSceneNow("GrafoTest"));
    EXPECT_EQ(run.engine().sparePictures().count(), 2) << "the page's picture and the ink's";
    run.frames(2);
    EXPECT_EQ(run.engine().sparePictures().count(), 0);
    EXPECT_TRUE(run.engine().framebuffer() == fresh);
}
