#include "platform/ui/Chart.h"

#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Theme.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Pixels of the framebuffer inside the box that are close to the colour.
int pixelsOf(Engine& engine, Box box, Color color)
{
    QImage const& image = engine.framebuffer();
    QColor want = RenderContext::qcolor(color);
    float s = engine.canvasScale();
    int count = 0;
    int top = static_cast<int>(engine.screenHeight() - (box.y + box.height) * s);
    for (int y = std::max(0, top); y < std::min(image.height(), top + static_cast<int>(box.height * s));
         ++y) {
        for (int x = static_cast<int>(box.x * s);
             x < std::min(image.width(), static_cast<int>((box.x + box.width) * s)); ++x) {
            QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - want.red()) < 6 && std::abs(c.green() - want.green()) < 6
                && std::abs(c.blue() - want.blue()) < 6)
                ++count;
        }
    }
    return count;
}

struct ChartScene : Testing::EngineFixture {
    Chart* chart { nullptr };
    ChartScene()
    {
        engine->setSceneList({ "A" });
        engine->registerScene("A", [this](Object& root) {
            chart = &root.addChild("chart", Rect::centered(600, 500, 800, 600)).add<Chart>();
        });
        engine->loadSceneNow("A");
    }
    Box plot() { return { 200, 320, 800, 480 }; } // above the legend
    Box legend() { return { 200, 200, 800, 110 }; } // its rows
};

} // namespace

TEST(Chart, ShownSeriesDrawTheirBarsAndLegendRowsHiddenOnesNothing)
{
    ChartScene f;
    f.chart->data.categories = { "Repetition 1", "Repetition 2" };
    f.chart->data.series = { { "Thumb", true, -1, { 4, 6 } }, { "Index", false, -1, { 5, 5 } } };
    f.chart->redraw();
    f.frames(1);
    EXPECT_GT(pixelsOf(*f.engine, f.plot(), Theme::primary()), 2000) << "the first series' bars";
    EXPECT_GT(pixelsOf(*f.engine, f.legend(), Theme::primary()), 50) << "its legend swatch";
    EXPECT_LT(pixelsOf(*f.engine, f.chart->object().box(), Theme::header()), 50)
        << "the hidden second series";

    f.chart->data.series[1].shown = true;
    f.frames(1);
    EXPECT_LT(pixelsOf(*f.engine, f.plot(), Theme::header()), 50) << "nothing changes before redraw()";
    f.chart->redraw();
    f.frames(1);
    EXPECT_GT(pixelsOf(*f.engine, f.plot(), Theme::header()), 2000);
}

TEST(Chart, TheLegendTakesTheRowsItIsGiven)
{
    ChartScene f;
    f.chart->data.categories = { "1" };
    for (char const* name : { "Thumb", "Index", "Middle", "Ring", "Little" })
        f.chart->data.series.push_back({ name, true, -1, { 3 } });
    f.chart->setLegendRows(2);
    f.chart->redraw();
    f.frames(1);
    // The fifth series' swatch sits in the second row: below the first one's.
    Box const firstRow { 200, 245, 800, 28 };
    Box const secondRow { 200, 205, 800, 28 };
    EXPECT_GT(pixelsOf(*f.engine, firstRow, Theme::primary()), 50);
    EXPECT_EQ(pixelsOf(*f.engine, secondRow, Theme::primary()), 0);
    EXPECT_GT(pixelsOf(*f.engine, secondRow, Theme::primaryPressed()), 50);
    EXPECT_EQ(f.chart->redraws(), 1);
}

// Qt Charts is slow to paint; a screen that shows a chart and changes nothing else must
// not pay for it again, neither in the window nor in the captures beside it.
TEST(Chart, ThePlotIsPaintedOncePerSizeUntilTheDataChange)
{
    ChartScene f;
    f.chart->data.categories = { "1", "2" };
    f.chart->data.series = { { "Thumb", true, -1, { 4, 6 } } };
    f.chart->redraw();
    f.frames(1);
    EXPECT_EQ(f.chart->paints(), 1);
    f.engine->requestRepaint();
    f.frames(3);
    f.engine->framebuffer();
    EXPECT_EQ(f.chart->paints(), 1) << "drawn again at the same size";

    // A window at its own size and the captured frame each keep their picture.
    f.engine->setDisplaySize(1080, 720);
    f.frames(1);
    f.engine->framebuffer();
    f.engine->requestRepaint();
    f.frames(1);
    f.engine->framebuffer();
    EXPECT_EQ(f.chart->paints(), 2);

    f.chart->data.series[0].values = { 5, 5 };
    f.chart->redraw();
    f.frames(1);
    EXPECT_EQ(f.chart->paints(), 3) << "new data are painted at once";
    EXPECT_GT(pixelsOf(*f.engine, f.plot(), Theme::primary()), 2000);
    EXPECT_EQ(f.chart->paints(), 4) << "and the capture paints its size afresh";
}
