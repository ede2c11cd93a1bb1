/*
 * Paints a translucent shape into a small image and draws that image until the shape changes. The
 * shape is split into a whole-pixel origin and a remainder within the image, so a move by whole
 * pixels changes the origin alone and reuses the picture. A refusal returns before anything is
 * drawn, leaving the caller free to draw the shape itself.
 */
#include "platform/ui/ShapeStamp.h"

#include "platform/engine/RenderContext.h"

#include <QPainter>
#include <cmath>

namespace Platform {

namespace {

// Larger shapes are few and still (a card, a panel), and drawn directly.
constexpr int largestSide = 400;

} // namespace

bool ShapeStamp::draw(
    RenderContext& context, QRectF area, float radius, QColor fill, QColor border, float borderWidth)
{
    auto& painter = context.painter();
    QTransform const t = painter.transform();
    bool const outlined = borderWidth > 0 && border.alpha() > 0;
    // An opaque fill covers what lies under it, which the text checks note; it is drawn directly.
    bool const translucent = fill.alpha() < 255 && (fill.alpha() > 0 || (outlined && border.alpha() < 255));
    // A shape without a fill qualifies only if its outline is translucent. The picture is made in
    // device pixels for plain blending, so scaling, rotation, painter opacity and other
    // composition modes are refused.
    if (!translucent || t.type() > QTransform::TxTranslate || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QRectF const device = area.translated(t.dx(), t.dy());
    // Half the outline lies outside the shape; the 2 pixels more leave room for smoothed edges.
    int const margin = static_cast<int>(std::ceil(outlined ? borderWidth / 2 : 0)) + 2;
    QPoint const origin(static_cast<int>(std::floor(device.left())) - margin,
        static_cast<int>(std::floor(device.top())) - margin);
    // With no outline, a left edge at 10.3 gives origin 10 - 2 = 8 and a local edge of 2.3, which
    // keeps the fraction and so the same edge smoothing.
    QRectF const local = device.translated(-origin);
    QSize const size(static_cast<int>(std::ceil(local.right())) + margin,
        static_cast<int>(std::ceil(local.bottom())) + margin);
    if (size.width() > largestSide || size.height() > largestSide || size.isEmpty())
        return false;

    if (m_picture.size() != size || m_area != local || m_radius != radius || m_fill != fill
        || m_border != border || m_borderWidth != borderWidth) {
        if (m_picture.size() != size)
            m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // The image may hold the previous shape or, when new, uninitialised pixels.
        m_picture.fill(Qt::transparent);
        QPainter stamp(&m_picture);
        stamp.setRenderHints(painter.renderHints());
        stamp.setPen(Qt::NoPen);
        if (fill.alpha() > 0) {
            // Over nothing, a blend is a copy.
            stamp.setCompositionMode(QPainter::CompositionMode_Source);
            stamp.setBrush(fill);
            stamp.drawRoundedRect(local, radius, radius);
            // The outline must blend with the fill under its inner half, not replace it.
            stamp.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (outlined) {
            stamp.setBrush(Qt::NoBrush);
            stamp.setPen(QPen(border, borderWidth));
            stamp.drawRoundedRect(local, radius, radius);
        }
        m_area = local;
        m_radius = radius;
        m_fill = fill;
        m_border = border;
        m_borderWidth = borderWidth;
    }
    // The origin is in device pixels, so the painter's own translation is taken off again.
    context.drawUnscaled(QPointF(origin) - QPointF(t.dx(), t.dy()), m_picture);
    return true;
}

} // namespace Platform
