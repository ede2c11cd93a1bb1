#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

// A capture is drawn on demand at the frame's size, whether or not the window has drawn.
TEST(RenderOffscreen, DrawsTheWholeFrameWithoutTouchingTheFramebuffer)
{
    Testing::EngineFixture f;
    f.engine->setRenderingEnabled(false);
    Platform::Ui::panel(f.engine->sceneRoot(), "corner", Platform::Rect::centered(50, 50, 100, 100),
        Platform::Color::rgb(0, 200, 0), 0);
    f.frames(2);
    QImage before = f.engine->framebuffer();

    auto picture = f.engine->renderOffscreen();
    ASSERT_EQ(picture.width(), 1620);
    ASSERT_EQ(picture.height(), 1080);
    // The panel sits in the lower-left corner: the last rows of the image.
    EXPECT_EQ(picture.image().pixel(50, 1030), QColor(0, 200, 0).rgb());
    EXPECT_EQ(picture.image().pixel(800, 500),
        Platform::RenderContext::qcolor(Platform::Theme::background()).rgb());
    EXPECT_EQ(f.engine->framebuffer(), before);

    // A cut is given from the lower-left corner too.
    auto corner = picture.cropped(0, 0, 100, 100);
    EXPECT_EQ(corner.width(), 100);
    EXPECT_EQ(corner.image().pixel(50, 50), QColor(0, 200, 0).rgb());
}

// The worker writes the frame as it was when the capture was asked for, although the
// frames drawn meanwhile show something else, and hands the result back in a frame.
TEST(RenderOffscreen, ACaptureWrittenByTheWorkerIsTheFrameAsItWas)
{
    Testing::EngineFixture f;
    f.engine->setWaitForBackgroundWork(false);
    auto& corner = Platform::Ui::panel(f.engine->sceneRoot(), "corner",
        Platform::Rect::centered(50, 50, 100, 100), Platform::Color::rgb(0, 200, 0), 0);
    auto& panel = *corner.get<Platform::Panel>();
    f.frames(1);
    QImage asked = f.engine->framebuffer().copy();

    std::promise<void> release;
    auto held = release.get_future().share();
    f.engine->runInBackground(panel.weak(),
        [held] {
            held.wait();
            return true;
        },
        {});
    std::string path = f.dir.file("capture.png");
    int told = 0;
    bool written = false;
    f.engine->saveScreenshotInBackground(panel.weak(), path, [&](bool ok) { ++told, written = ok; });
    panel.setFill(Platform::Color::rgb(200, 0, 0));
    f.frames(3);
    EXPECT_EQ(told, 0) << "the worker is still busy";
    EXPECT_FALSE(std::filesystem::exists(path));

    release.set_value();
    f.engine->settleBackgroundWork();
    f.frames(1);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(written);
    QImage file(QString::fromStdString(path), "PNG");
    EXPECT_EQ(file.convertToFormat(asked.format()), asked);
    EXPECT_EQ(f.engine->framebuffer().pixel(50, 1030), QColor(200, 0, 0).rgb());

    // A component that has gone is not told; its file is still written whole.
    std::string second = f.dir.file("second.png");
    f.engine->saveScreenshotInBackground(panel.weak(), second, [&](bool) { ++told; });
    f.engine->destroy(corner);
    f.frames(1);
    f.engine->settleBackgroundWork();
    f.frames(1);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(QImage(QString::fromStdString(second), "PNG").isNull());
}

namespace {

// At the end of a frame, changes the corner's colour when asked, then takes the frame.
struct EndOfFrameCapture : Platform::Component {
    QImage taken;
    Platform::Routine capture(bool recolour)
    {
        co_await Platform::EndOfFrame {};
        if (recolour)
            object().get<Platform::Panel>()->setFill(Platform::Color::rgb(0, 0, 200));
        taken = engine().framebuffer().copy();
    }
};

} // namespace

// The end of a frame drawn into the framebuffer takes the frame as drawn, without
// drawing it again, unless something changed after it was drawn.
TEST(RenderOffscreen, TheEndOfAFrameTakesTheFrameAsDrawnOrAsChangedSince)
{
    Testing::EngineFixture f;
    auto& corner = Platform::Ui::panel(f.engine->sceneRoot(), "corner",
        Platform::Rect::centered(50, 50, 100, 100), Platform::Color::rgb(0, 200, 0), 0);
    auto& taker = corner.add<EndOfFrameCapture>();
    f.frames(1);
    for (bool recolour : { false, true }) {
        taker.startRoutine(taker.capture(recolour));
        f.engine->requestRepaint();
        f.frames(1);
        ASSERT_FALSE(taker.taken.isNull());
        EXPECT_EQ(taker.taken.pixel(50, 1030), (recolour ? QColor(0, 0, 200) : QColor(0, 200, 0)).rgb());
        EXPECT_EQ(taker.taken, f.engine->renderOffscreen().image()) << recolour;
    }
}
