/*
 * Draws a panel back to front: the shadow, then the fill, then the border. A shape without
 * rounding or border is a direct fill; other shapes are offered to the stamp first and go to the
 * painter when it declines. Opaque fills are reported with noteCover().
 */
#include "platform/ui/Panel.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QPainterPath>

namespace Platform {

Panel::Panel(Color fill, float radius)
    : m_fill(fill)
    , m_radius(radius)
{
}

void Panel::render(RenderContext& context)
{
    auto& p = context.painter();
    QRectF area = context.toPixels(object().box());
    float r = context.toPixels(m_radius);
    if (m_shadow) {
        for (int i = 3; i >= 1; --i) {
            // Each pass is shifted down by 2 x i canvas units and grown by i pixels; where the
            // three faint layers overlap they add up, so the edge fades outwards.
            QRectF s = area.translated(0, context.toPixels(2.f * i)).adjusted(-i, -i, i, i);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 20, 40, 10));
            p.drawRoundedRect(s, r + i, r + i);
        }
    }
    bool const bordered = m_borderWidth > 0 && m_border.a > 0;
    if (r <= 0 && !bordered) {
        // A plain rectangle (a background, a bar, a veil over the screen) is filled as
        // one, without the outline of a path.
        if (m_fill.a >= 1) {
            p.fillRect(area, RenderContext::qcolor(m_fill));
            context.noteCover(area);
        } else {
            context.fillTranslucent(area, RenderContext::qcolor(m_fill));
        }
        return;
    }
    QColor const border = bordered ? RenderContext::qcolor(m_border) : QColor();
    float const borderPixels = bordered ? context.toPixels(m_borderWidth) : 0;
    if (m_stamp.draw(context, area, r, RenderContext::qcolor(m_fill), border, borderPixels))
        return;
    p.setBrush(RenderContext::qcolor(m_fill));
    // The pen runs centred on the outline: a border 4 pixels wide reaches 2 beyond the area.
    if (bordered)
        p.setPen(QPen(border, borderPixels));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(area, r, r);
    if (m_fill.a >= 1)
        context.noteCover(area);
}

std::optional<Box> Panel::opaqueBox() const
{
    // The shadow needs no test, as it is painted beneath the fill.
    if (m_fill.a < 1 || m_radius > 0 || (m_borderWidth > 0 && m_border.a > 0))
        return std::nullopt;
    return object().box();
}

} // namespace Platform
