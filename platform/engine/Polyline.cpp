#include "platform/engine/Polyline.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InkLayer.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"

#include <QPainterPath>
#include <QTransform>

namespace Platform {

Polyline::Polyline()
    : m_path(std::make_unique<QPainterPath>())
{
}

Polyline::~Polyline() = default;

void Polyline::addPoint(Vec2 world)
{
    m_points.push_back(world);
}

void Polyline::setPoints(std::vector<Vec2> points)
{
    m_points = std::move(points);
    invalidate();
}

void Polyline::setPoint(int index, Vec2 world)
{
    MV_ASSERT(index >= 0 && index < pointCount(),
        "Polyline::setPoint: the index is outside the line; add the point first");
    m_points[index] = world;
    if (static_cast<size_t>(index) < m_pathPoints || m_layer)
        invalidate();
}

void Polyline::clear()
{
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
    for (; m_pathPoints < m_points.size(); ++m_pathPoints) {
        QPointF p(m_points[m_pathPoints].x, m_points[m_pathPoints].y);
        if (m_pathPoints == 0)
            m_path->moveTo(p);
        else
            m_path->lineTo(p);
    }

    // World to framebuffer pixels is a scale and a shift; it is read off two points.
    QPointF origin = context.toPixels(camera->worldToCanvas({ 0, 0 }));
    QPointF unit = context.toPixels(camera->worldToCanvas({ 1, 1 }));
    QTransform toPixels(unit.x() - origin.x(), 0, 0, unit.y() - origin.y(), origin.x(), origin.y());

    auto& p = context.painter();
    p.save();
    p.setTransform(toPixels, true);
    QPen pen(RenderContext::qcolor(m_color), m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(*m_path);
    p.restore();
}

} // namespace Platform
