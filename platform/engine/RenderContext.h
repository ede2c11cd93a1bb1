#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/TextAudit.h"

#include <QColor>
#include <QImage>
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

    // Qt's raster engine splits a translucent fill, or a picture drawn with the smooth
    // scaling hint, of more than a few dozen rows over its thread pool and waits for the
    // pieces; a busy machine gives those threads late, and the frame with them. These two
    // give the same pixels on the frame's own thread.

    // A picture at its own size: at a whole pixel the smooth hint changes no pixel, so it
    // is left off there.
    void drawUnscaled(QPointF at, QImage const& picture)
    {
        QTransform const& t = m_painter.transform();
        QPointF device = t.map(at);
        bool const whole = t.type() <= QTransform::TxTranslate && device.x() == std::round(device.x())
            && device.y() == std::round(device.y());
        bool const smooth = whole && m_painter.testRenderHint(QPainter::SmoothPixmapTransform);
        if (smooth)
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        m_painter.drawImage(at, picture);
        if (smooth)
            m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    // A plain rectangle of a translucent colour, in bands few enough rows high that each
    // stays on this thread (a band's rows are clipped whole, so the pixels are the same).
    void fillTranslucent(QRectF area, QColor color)
    {
        QRectF device = m_painter.transform().mapRect(area);
        if (m_painter.transform().type() > QTransform::TxTranslate || device.height() <= bandRows) {
            m_painter.fillRect(area, color);
            return;
        }
        int const top = static_cast<int>(std::floor(device.top()));
        int const bottom = static_cast<int>(std::ceil(device.bottom()));
        int const left = static_cast<int>(std::floor(device.left()));
        int const width = static_cast<int>(std::ceil(device.right())) - left;
        QTransform const t = m_painter.transform();
        for (int y = top; y < bottom; y += bandRows) {
            m_painter.save();
            // The band is given in device pixels, then the painter takes its own place again.
            m_painter.resetTransform();
            m_painter.setClipRect(QRect(left, y, width, std::min(bandRows, bottom - y)), Qt::IntersectClip);
            m_painter.setTransform(t);
            m_painter.fillRect(area, color);
            m_painter.restore();
        }
    }

    // While a check audits a drawing, every text and opaque fill is noted there.
    void setAudit(TextAudit* audit) { m_audit = audit; }
    bool audits() const { return m_audit; }
    // `area` is where the text's lines stand, in the painter's own coordinates, and
    // `pixelSize` the em size of its font in pixels.
    // `cut`: the text was shortened with an ellipsis although its box was meant to hold it.
    // `diagnostic`: a developer's overlay, which no clinician has to read.
    void noteText(std::string owner, QString const& text, QRectF area, float pixelSize, bool cut = false,
        bool diagnostic = false)
    {
        if (m_audit)
            m_audit->noteText(std::move(owner), text, toCanvas(area), pixelSize / m_scale, cut, diagnostic);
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
    // The engine hands a fill of up to 95 spans to its pool as one piece; an edge that falls
    // inside a pixel gives a row three spans.
    static constexpr int bandRows = 30;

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
