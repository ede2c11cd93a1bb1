#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <QImage>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

std::string writePicture(std::string const& path, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
    return path;
}

} // namespace

// A picture is drawn from a copy scaled to its box; a large one is read again for a second
// size once it has been cut down, and a file written again under its name shows the new one.
TEST(Image, DrawsItsPictureAtEverySizeAndTheFileAsItNowIs)
{
    Testing::EngineFixture f;
    // A 900 x 600 picture, too large to be kept whole, in a 200 x 200 box: 200 x 133 pixels, centred, at the
    // frame's size.
    auto path = writePicture(f.dir.file("capture.png"), { 900, 600 }, QColor(0, 0, 200));
    auto& image
        = *Ui::image(f.engine->sceneRoot(), "box", Rect::centered(300, 300, 200, 200), path).get<Image>();
    f.frames(1);
    QImage frame = f.engine->framebuffer();
    // The box spans 200..400 across and 680..880 down; the picture 200 x 133 in its middle,
    // 713..847 down.
    EXPECT_EQ(frame.pixel(300, 780), QColor(0, 0, 200).rgb());
    EXPECT_NE(frame.pixel(300, 700), QColor(0, 0, 200).rgb()) << "above the picture, inside the box";
    // Twice the size: the frame of a 3240 x 2160 capture.
    f.engine->setResolution(3240, 2160);
    f.frames(1);
    EXPECT_EQ(f.engine->framebuffer().pixel(600, 1560), QColor(0, 0, 200).rgb());

    f.engine->setResolution(1620, 1080);
    auto small = writePicture(f.dir.file("dot.png"), { 20, 20 }, QColor(200, 0, 0));
    image.setPicture(small);
    f.frames(1);
    EXPECT_EQ(f.engine->framebuffer().pixel(300, 780), QColor(200, 0, 0).rgb());
    writePicture(small, { 20, 20 }, QColor(0, 200, 0));
    // The clock of some file systems counts whole seconds.
    std::filesystem::last_write_time(
        small, std::filesystem::last_write_time(small) + std::chrono::seconds(2));
    image.setPicture(small);
    f.frames(1);
    EXPECT_EQ(f.engine->framebuffer().pixel(300, 780), QColor(0, 200, 0).rgb());
}

// A picture loaded on the worker thread shows from the frame that hands it over, scaled
// there for the window and the capture alike, as the same picture set at once shows; a
// picture set meanwhile wins over the load in flight.
TEST(Image, APictureLoadedInTheBackgroundShowsAsOneSetAtOnce)
{
    Testing::EngineFixture f;
    f.engine->setDisplaySize(1001, 667);
    auto large = writePicture(f.dir.file("model.png"), { 900, 600 }, QColor(0, 0, 200));
    auto& image
        = *Ui::image(f.engine->sceneRoot(), "model", Rect::centered(300, 300, 200, 200), large).get<Image>();
    f.frames(1);
    QImage window = f.engine->displayImage().copy();
    QImage capture = f.engine->framebuffer().copy();

    image.setPicture("");
    image.setPictureInBackground(large);
    EXPECT_FALSE(image.hasPicture()) << "nothing until a frame hands it over";
    f.frames(1);
    ASSERT_TRUE(image.hasPicture());
    // Drawn from what the worker scaled: the file is not read again.
    std::filesystem::remove(large);
    f.frames(1);
    EXPECT_TRUE(f.engine->displayImage() == window);
    EXPECT_TRUE(f.engine->framebuffer() == capture);

    auto red = writePicture(f.dir.file("red.png"), { 20, 20 }, QColor(200, 0, 0));
    image.setPictureInBackground(f.dir.file("model.png"));
    image.setPicture(red);
    f.frames(2);
    EXPECT_EQ(image.path(), red);
    EXPECT_EQ(f.engine->framebuffer().pixel(300, 780), QColor(200, 0, 0).rgb()) << "the picture set last";
}
