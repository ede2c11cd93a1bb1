#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/TextAudit.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>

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

    // A font's pixel size for an em of `pixels`: rounded up, so that a text is never drawn
    // a pixel smaller than its size at the window's scale.
    static int fontPixels(float pixels) { return std::max(1, static_cast<int>(std::ceil(pixels - 0.01f))); }

    static QColor qcolor(Color c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

    // While a check audits a drawing, every text and opaque fill is noted there.
    void setAudit(TextAudit* audit) { m_audit = audit; }
    bool audits() const { return m_audit; }
    // `area` is where the text's lines stand, in the painter's own coordinates, and
    // `pixelSize` the em size of its font in pixels.
    // `cut`: the text was shortened with an ellipsis although its box was meant to hold it.
    void noteText(std::string owner, QString const& text, QRectF area, float pixelSize, bool cut = false)
    {
        if (m_audit)
            m_audit->noteText(std::move(owner), text, toCanvas(area), pixelSize / m_scale, cut);
    }
    void noteSize(std::string owner, float pixelSize)
    {
        if (m_audit)
            m_audit->noteSize(std::move(owner), pixelSize / m_scale);
    }
    void noteCover(QRectF area)
    {
        if (m_audit)
            m_audit->noteCover(toCanvas(area, false));
    }

private:
    // Painter coordinates to canvas units (y down), cut to what the clip lets show.
    QRectF toCanvas(QRectF area, bool clipped = true) const
    {
        QRectF shown = m_painter.transform().mapRect(area);
        if (clipped && m_painter.hasClipping())
            shown &= m_painter.transform().mapRect(m_painter.clipBoundingRect());
        return QRectF(
            shown.x() / m_scale, shown.y() / m_scale, shown.width() / m_scale, shown.height() / m_scale);
    }

    TextAudit* m_audit { nullptr };
    QPainter& m_painter;
    float m_scale;
    int m_height;
};

} // namespace Platform
