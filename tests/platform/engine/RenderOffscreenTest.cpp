#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QImage>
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
