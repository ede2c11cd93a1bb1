/*
 * Holds a list of world points and draws them as one stroked line through the main camera. Edits
 * that replace or move drawn points drop the cached path and picture, while an appended point
 * leaves both to be extended. Rendering then goes one of two ways: a short or translucent line is
 * stroked whole from the path, and a long opaque one has its new segments added to a kept image,
 * which is copied to the frame. A line handed to a layer takes neither way.
 */
#include "platform/engine/Polyline.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InkLayer.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

struct Polyline::Picture {
    QImage image;
    QRect area; // device pixels
    QTransform toDevice;
    float width { 0 };
    Color color;
    size_t points { 0 };
};

namespace {

// Room left around a picture's lines so that a growing stroke seldom outgrows it.
constexpr int pictureMargin = 256;

// Round caps let a line be drawn in pieces: a later piece starts at the last point already drawn,
// and its cap fills the corner there as a join would.
QPen penFor(Color color, float width)
{
    return QPen(RenderContext::qcolor(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

Polyline::Polyline()
    : m_path(std::make_unique<QPainterPath>())
{
}

Polyline::~Polyline() = default;

void Polyline::addPoint(Vec2 world)
{
    repaint();
    m_points.push_back(world);
}

void Polyline::setPoints(std::vector<Vec2> points)
{
    repaint();
    m_points = std::move(points);
    invalidate();
}

void Polyline::setPoint(int index, Vec2 world)
{
    repaint();
    MV_ASSERT(index >= 0 && index < pointCount(),
        "Polyline::setPoint: the index is outside the line; add the point first");
    m_points[index] = world;
    // A point the path has not reached yet is read later with its new value. Once a layer or a
    // picture is in use, the path's count no longer tells what has been drawn, so everything is
    // dropped.
    if (static_cast<size_t>(index) < m_pathPoints || m_layer || m_picture)
        invalidate();
}

void Polyline::clear()
{
    repaint();
    m_points.clear();
    invalidate();
}

void Polyline::drawInto(InkLayer& layer)
{
    layer.add(*this);
    m_layer = layer.weak<InkLayer>();
}

void Polyline::invalidate()
{
    m_changedSincePainted = true;
    *m_path = QPainterPath();
    m_pathPoints = 0;
    m_picture.reset();
}

void Polyline::render(RenderContext& context)
{
    if (m_layer)
        return;
    if (m_points.size() < 2 || m_width <= 0)
        return;
    auto* camera = Camera::main(engine());
    if (!camera)
        return;

    // World to framebuffer pixels is a scale and a shift; it is read off two points.
    QPointF origin = context.toPixels(camera->worldToCanvas({ 0, 0 }));
    // If (0, 0) lands at (960, 540) and (1, 1) at (1060, 440), the scales are 100 and -100; the
    // minus turns y from up to down.
    QPointF unit = context.toPixels(camera->worldToCanvas({ 1, 1 }));
    QTransform toPixels(unit.x() - origin.x(), 0, 0, unit.y() - origin.y(), origin.x(), origin.y());

    auto& p = context.painter();
    // A translucent line is stroked whole: drawn piece by piece, its joints would
    // show darker where the pieces overlap.
    if (m_points.size() >= pictureFrom && m_color.a >= 1 && p.device())
        drawIntoPicture(p, toPixels * p.transform());
    else
        strokeWhole(p, toPixels);
}

void Polyline::strokeWhole(QPainter& p, QTransform const& toPixels)
{
    m_picture.reset();
    // The path carries on from where it stopped: with 10 of 12 points in it, only points 10 and 11
    // are added.
    for (; m_pathPoints < m_points.size(); ++m_pathPoints) {
        QPointF point(m_points[m_pathPoints].x, m_points[m_pathPoints].y);
        if (m_pathPoints == 0)
            m_path->moveTo(point);
        else
            m_path->lineTo(point);
    }
    p.save();
    p.setTransform(toPixels, true);
    p.setPen(penFor(m_color, m_width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(*m_path);
    p.restore();
}

QRect Polyline::deviceBounds(size_t from, QTransform const& toDevice, float margin) const
{
    // By hand: Qt's rectangles leave out the points of zero size that they are united with.
    float left = std::numeric_limits<float>::max();
    float top = left;
    float right = std::numeric_limits<float>::lowest();
    float bottom = right;
    for (size_t i = from; i < m_points.size(); ++i) {
        QPointF at = toDevice.map(QPointF(m_points[i].x, m_points[i].y));
        left = std::min(left, static_cast<float>(at.x()));
        right = std::max(right, static_cast<float>(at.x()));
        top = std::min(top, static_cast<float>(at.y()));
        bottom = std::max(bottom, static_cast<float>(at.y()));
    }
    if (left > right)
        return {};
    return QRectF(QPointF(left - margin, top - margin), QPointF(right + margin, bottom + margin))
        .toAlignedRect();
}

void Polyline::drawIntoPicture(QPainter& p, QTransform const& toDevice)
{
    auto& picture = m_picture;
    // setWidth and setColor leave the picture in place, so a change of either is noticed here, as
    // is a moved camera.
    if (picture
        && (picture->toDevice != toDevice || picture->width != m_width || !(picture->color == m_color)))
        picture.reset();

    QRect const device(0, 0, p.device()->width(), p.device()->height());
    // The device pixels that the points not yet in the picture cover, with the pen.
    size_t const from = picture ? picture->points - 1 : 0;
    // The root of the determinant is the scale: for 100 and -100 it is 100, so a width of 0.05
    // gives a margin of 9 pixels.
    float const penPixels = m_width * static_cast<float>(std::sqrt(std::abs(toDevice.determinant()))) + 4;
    QRect needed = deviceBounds(from, toDevice, penPixels);

    QRect const visible = needed.intersected(device);
    // Only the part inside the frame counts, so a stroke running off the edge does not force a new
    // picture.
    if (picture && !visible.isEmpty() && !picture->area.contains(visible)) {
        // The line has outgrown its picture: draw it again, whole, in a larger one.
        needed = needed.united(picture->area).united(deviceBounds(0, toDevice, penPixels));
        picture.reset();
    }
    if (!picture) {
        QRect area = needed.adjusted(-pictureMargin, -pictureMargin, pictureMargin, pictureMargin)
                         .intersected(device);
        if (area.isEmpty())
            return;
        picture = std::make_unique<Picture>();
        picture->image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        picture->image.fill(Qt::transparent);
        picture->area = area;
        picture->toDevice = toDevice;
        picture->width = m_width;
        picture->color = m_color;
        picture->points = 0;
    }

    // The last drawn point is taken again to join the pieces: with 100 points drawn and 103 held,
    // start is 99 and three segments are added. With nothing new, one point is left and the
    // picture is only copied.
    size_t const start = picture->points == 0 ? 0 : picture->points - 1;
    if (m_points.size() - start >= 2) {
        QPainter layer(&picture->image);
        layer.setRenderHint(QPainter::Antialiasing, true);
        layer.translate(-picture->area.topLeft());
        layer.setTransform(toDevice, true);
        layer.setPen(penFor(m_color, m_width));
        QPainterPath piece(QPointF(m_points[start].x, m_points[start].y));
        for (size_t i = start + 1; i < m_points.size(); ++i)
            piece.lineTo(QPointF(m_points[i].x, m_points[i].y));
        layer.drawPath(piece);
    }
    picture->points = m_points.size();

    p.save();
    // The image is already in device pixels, so the painter's transform must not act on it a
    // second time.
    p.resetTransform();
    p.drawImage(picture->area.topLeft(), picture->image);
    p.restore();
}

} // namespace Platform
