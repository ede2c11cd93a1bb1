#include "platform/engine/RenderContext.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Noise, so that every rounding of a blend shows in the result.
QImage noise(int width, int height, QImage::Format format, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    }
    return image.convertToFormat(format);
}

// The frame's painter as the engine sets it up, placed and clipped as a case asks.
struct PainterPlace {
    QPointF shift;
    QRect clip;
};

QImage paintOn(
    QImage const& background, PainterPlace const& setup, std::function<void(QPainter&)> const& draw)
{
    QImage target = background.copy();
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!setup.clip.isNull())
        painter.setClipRect(setup.clip);
    painter.translate(setup.shift);
    draw(painter);
    return target;
}

} // namespace

// The ways round the raster engine's thread pool give the pixels that QPainter's own calls
// give: veils of whole and of part pixels, under a shifted painter, inside a clip (a
// layer painted in part), and pictures at whole and at part pixels.
TEST(RenderContext, FillsAndPicturesOnTheFramesThreadAreWhatQPainterDraws)
{
    QImage const background = noise(700, 500, QImage::Format_RGB32, 1);
    QImage const picture = noise(400, 300, QImage::Format_ARGB32_Premultiplied, 2);
    QColor const veil(30, 20, 40, 140);

    struct Fill {
        char const* what;
        QRectF area;
        PainterPlace setup;
    } const fills[] {
        { "the whole frame", QRectF(0, 0, 700, 500), {} },
        { "part pixels at every edge", QRectF(12.3, 7.6, 640.2, 470.5), {} },
        { "a band's height exactly", QRectF(10, 10, 300, 30), {} },
        { "a shifted painter", QRectF(0, 0, 400, 300), { QPointF(-37, 51), {} } },
        { "a part shifted by part pixels", QRectF(5.5, 0, 400, 310.25), { QPointF(0.5, 20.75), {} } },
        { "inside a clip", QRectF(0, 0, 700, 500), { {}, QRect(50, 95, 300, 130) } },
    };
    for (auto const& fill : fills) {
        QImage expected = paintOn(background, fill.setup, [&](QPainter& p) { p.fillRect(fill.area, veil); });
        QImage banded = paintOn(background, fill.setup,
            [&](QPainter& p) { RenderContext(p, 1, 500).fillTranslucent(fill.area, veil); });
        EXPECT_TRUE(banded == expected) << fill.what;
    }

    struct Draw {
        char const* what;
        QPointF at;
        PainterPlace setup;
    } const draws[] {
        { "at a whole pixel", QPointF(37, 51), {} },
        { "shifted to a whole pixel", QPointF(10.5, 3.25), { QPointF(0.5, 0.75), {} } },
        { "at a part pixel", QPointF(37.5, 51.25), {} },
        { "inside a clip", QPointF(0, 0), { {}, QRect(20, 20, 200, 150) } },
    };
    for (auto const& draw : draws) {
        QImage expected
            = paintOn(background, draw.setup, [&](QPainter& p) { p.drawImage(draw.at, picture); });
        QImage unscaled = paintOn(background, draw.setup, [&](QPainter& p) {
            RenderContext context(p, 1, 500);
            context.drawUnscaled(draw.at, picture);
            EXPECT_TRUE(p.testRenderHint(QPainter::SmoothPixmapTransform))
                << draw.what << ": the hint is kept";
        });
        EXPECT_TRUE(unscaled == expected) << draw.what;
    }
}
