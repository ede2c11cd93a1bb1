#include "platform/engine/InkLayer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Polyline.h"
#include "platform/engine/RenderContext.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>

namespace Platform {

InkLayer::InkLayer() = default;
InkLayer::~InkLayer() = default;

void InkLayer::add(Polyline& line)
{
    m_lines.push_back({ line.weak<Polyline>(), 0, true });
}

void InkLayer::render(RenderContext& context)
{
    auto* camera = Camera::main(engine());
    if (!camera)
        return;
    QPointF origin = context.toPixels(camera->worldToCanvas({ 0, 0 }));
    QPointF unit = context.toPixels(camera->worldToCanvas({ 1, 1 }));
    double transform[4] { unit.x() - origin.x(), unit.y() - origin.y(), origin.x(), origin.y() };
    QSize size(engine().screenWidth(), engine().screenHeight());

    // Anything but added points means painting everything again.
    std::erase_if(m_lines, [this](Line const& l) {
        if (!l.line)
            m_dirty = true;
        return !l.line;
    });
    for (auto& l : m_lines) {
        bool shown = l.line->isActiveAndEnabled() && l.line->object().activeInHierarchy();
        if (shown != l.shown || l.line->m_changedSincePainted) {
            l.shown = shown;
            m_dirty = true;
        }
    }
    if (!m_image || m_image->size() != size || !std::equal(transform, transform + 4, m_transform))
        m_dirty = true;
    if (m_dirty) {
        if (!m_image || m_image->size() != size)
            m_image = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        m_image->fill(Qt::transparent);
        std::copy(transform, transform + 4, m_transform);
        for (auto& l : m_lines)
            l.painted = 0;
        m_hasInk = false;
        m_dirty = false;
    }

    QPainter painter(m_image.get());
    painter.setRenderHint(QPainter::Antialiasing, true);
    QTransform toPixels(transform[0], 0, 0, transform[1], transform[2], transform[3]);
    painter.setTransform(toPixels);
    QRectF inked = m_hasInk ? QRectF(m_inked[0], m_inked[1], m_inked[2], m_inked[3]) : QRectF();
    std::vector<QPointF> points;
    for (auto& l : m_lines) {
        auto& line = *l.line.get();
        line.m_changedSincePainted = false;
        auto const& all = line.points();
        if (!l.shown || all.size() < 2 || line.width() <= 0 || l.painted >= all.size()) {
            l.painted = std::max(l.painted, all.size() < 2 ? size_t { 0 } : all.size());
            continue;
        }
        // From the last point painted, so that the new part joins the old one.
        size_t from = l.painted == 0 ? 0 : l.painted - 1;
        points.clear();
        for (size_t i = from; i < all.size(); ++i)
            points.emplace_back(all[i].x, all[i].y);
        QPen pen(
            RenderContext::qcolor(line.color()), line.width(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolyline(points.data(), static_cast<int>(points.size()));
        // QRectF's union skips empty rectangles, and a point is one: the box by hand.
        double x0 = points.front().x(), x1 = x0, y0 = points.front().y(), y1 = y0;
        for (auto const& p : points) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
        QRectF bounds(QPointF(x0, y0), QPointF(x1, y1));
        double halfWidth = line.width() / 2;
        bounds = toPixels.mapRect(bounds.adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth))
                     .adjusted(-2, -2, 2, 2);
        inked = m_hasInk ? inked.united(bounds) : bounds;
        m_hasInk = true;
        l.painted = all.size();
    }
    painter.end();
    if (!m_hasInk)
        return;
    m_inked[0] = inked.x();
    m_inked[1] = inked.y();
    m_inked[2] = inked.width();
    m_inked[3] = inked.height();
    // Only the part that holds ink is put on the frame.
    QRect area = inked.toAlignedRect().intersected(m_image->rect());
    context.painter().drawImage(area.topLeft(), *m_image, area);
}

} // namespace Platform
