/*
 * Checks that a shape drawn through ShapeStamp matches the same shape drawn straight by QPainter,
 * over a background of random colours. paint() draws one shape on a fresh copy of the background,
 * by the stamp when it is given one that accepts the shape, otherwise directly, and reports which
 * way was taken. One stamp serves the whole test, so whatever it keeps from one shape is still
 * there when the next is drawn.
 */
#include "platform/ui/ShapeStamp.h"

#include "platform/engine/RenderContext.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

// The largest difference of any channel between two pictures of one size.
int largestDifference(QImage const& a, QImage const& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

struct Shape {
    char const* what;
    QRectF area;
    float radius;
    QColor fill;
    QColor border;
    float borderWidth;
    QPointF shift;
};

QImage paint(QImage const& background, Shape const& shape, ShapeStamp* stamp, bool* stamped = nullptr)
{
    QImage target = background.copy();
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Shifted before either way of drawing, so both work under the same transform. The 410.5 of
    // the last marker puts its whole-number area at half pixels.
    p.translate(shape.shift);
    bool drawn = false;
    if (stamp) {
        RenderContext context(p, 1, target.height());
        drawn = stamp->draw(context, shape.area, shape.radius, shape.fill, shape.border, shape.borderWidth);
    }
    if (!drawn) {
        p.setBrush(shape.fill);
        p.setPen(shape.borderWidth > 0 ? QPen(shape.border, shape.borderWidth) : QPen(Qt::NoPen));
        p.drawRoundedRect(shape.area, shape.radius, shape.radius);
    }
    if (stamped)
        *stamped = drawn;
    return target;
}

} // namespace

// Markers that follow a finger: the stamp gives direct drawing's picture to within a level
// of rounding, at whole and part pixels and under a shifted painter, painted again as the
// marker moves by part of a pixel; opaque and large shapes are left to direct drawing.
TEST(ShapeStamp, TranslucentMarkersLookAsDrawnDirectly)
{
    QImage background(600, 500, QImage::Format_RGB32);
    // A fixed seed gives the same noise on each run, and the mixed colours let a wrong blend show
    // at many levels.
    QRandomGenerator random(3);
    for (int y = 0; y < background.height(); ++y) {
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, random.generate() | 0xff000000);
    }
    QColor const fill(237, 25, 109, 89);
    QColor const border(237, 25, 109);
    Shape const shapes[] {
        { "a marker with its outline", QRectF(100, 120, 150, 150), 75, fill, border, 6, {} },
        { "at part pixels", QRectF(100.4, 120.7, 130.2, 130.2), 65, fill, border, 6, {} },
        { "moved by part of a pixel", QRectF(100.6, 120.75, 130.2, 130.2), 65, fill, border, 6, {} },
        { "without an outline", QRectF(300, 50, 110, 110), 55, fill, QColor(), 0, {} },
        { "under a shifted painter", QRectF(0, 0, 88, 88), 12, QColor(255, 255, 255, 41), QColor(), 0,
            QPointF(410.5, 300) },
    };
    ShapeStamp stamp;
    for (auto const& shape : shapes) {
        bool stamped = false;
        QImage viaStamp = paint(background, shape, &stamp, &stamped);
        EXPECT_TRUE(stamped) << shape.what;
        // The null stamp forces direct drawing for the reference. The second and third shapes
        // share a size but start at 100.4 and 100.6 across, so a picture kept from the one and
        // reused unchanged for the other would differ here.
        EXPECT_LE(largestDifference(viaStamp, paint(background, shape, nullptr)), 1) << shape.what;
    }

    Shape const direct[] {
        { "an opaque card", QRectF(50, 50, 200, 100), 20, QColor(255, 255, 255), border, 2, {} },
        { "a translucent panel larger than a marker", QRectF(10, 10, 500, 450), 24, fill, QColor(), 0, {} },
    };
    for (auto const& shape : direct) {
        // Starts as the opposite of what is expected, so the check passes only if paint() has
        // written the flag.
        bool stamped = true;
        paint(background, shape, &stamp, &stamped);
        EXPECT_FALSE(stamped) << shape.what;
    }
}
