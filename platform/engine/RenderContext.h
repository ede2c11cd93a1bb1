#pragma once

#include "platform/engine/Geometry.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace Platform {

// What a component draws with: the framebuffer's painter and the mapping from canvas
// units (y up) to framebuffer pixels (y down).
class RenderContext {
public:
    RenderContext(QPainter& painter, float scale, int framebufferHeight)
        : m_painter(painter)
        , m_scale(scale)
        , m_height(framebufferHeight)
    {
    }

    QPainter& painter() { return m_painter; }
    float scale() const { return m_scale; }
    int framebufferHeight() const { return m_height; }

    QRectF toPixels(Box const& b) const
    {
        return QRectF(
            b.x * m_scale, m_height - (b.y + b.height) * m_scale, b.width * m_scale, b.height * m_scale);
    }
    QPointF toPixels(Vec2 p) const { return QPointF(p.x * m_scale, m_height - p.y * m_scale); }
    float toPixels(float length) const { return length * m_scale; }

    static QColor qcolor(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

private:
    QPainter& m_painter;
    float m_scale;
    int m_height;
};

} // namespace Platform
