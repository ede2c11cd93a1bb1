/*
 * Draws a marker through the main camera, as a picture when one was read and otherwise as a dot
 * with an optional outline. render() takes position and size from world to canvas units and then
 * to pixels, and repaints the stored dot only when its pixel size, outline width or colours differ
 * from the last painting.
 */
#include "platform/engine/WorldSprite.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Platform {

// Defined here, where QImage is complete: the header only declares it, and a unique_ptr needs the
// full type to delete it.
WorldSprite::WorldSprite() = default;
WorldSprite::~WorldSprite() = default;

bool WorldSprite::setPicture(std::string const& path)
{
    auto picture = std::make_unique<QImage>(QString::fromStdString(path));
    if (picture->isNull()) {
        Log::line("WorldSprite: cannot read the picture " + path + "; a dot is drawn instead");
        // An earlier picture goes too, so a failed change shows the dot.
        m_picture.reset();
        return false;
    }
    m_picture = std::move(picture);
    return true;
}

void WorldSprite::render(RenderContext& context)
{
    auto* camera = Camera::main(engine());
    if (!camera)
        return;
    Vec2 centre = camera->worldToCanvas(m_position);
    float half = camera->worldToCanvasLength(m_size) * 0.5f;
    QRectF area = context.toPixels(Box { centre.x - half, centre.y - half, 2 * half, 2 * half });
    auto& p = context.painter();
    if (m_picture) {
        p.drawImage(area, *m_picture);
        return;
    }
    // A pen of 0 selects Qt::NoPen below, since a QPen of width 0 would still draw a one-pixel
    // line.
    float pen = m_borderWidth > 0 && m_border.a > 0
        ? context.toPixels(camera->worldToCanvasLength(m_borderWidth))
        : 0;
    float const key[4] { static_cast<float>(area.width()), static_cast<float>(area.height()), pen, 1 };
    if (!m_dot || !std::equal(key, key + 4, m_dotKey) || !(m_dotFill == m_fill)
        || !(m_dotBorder == m_border)) {
        // A marker follows a finger: its dot is painted once into a picture of its own and
        // then copied wherever it goes, rather than outlined afresh in every frame.
        QSize size(static_cast<int>(std::ceil(area.width() + pen)) + 2,
            static_cast<int>(std::ceil(area.height() + pen)) + 2);
        m_dot = std::make_unique<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels.
        m_dot->fill(Qt::transparent);
        QPainter dot(m_dot.get());
        dot.setRenderHint(QPainter::Antialiasing, true);
        dot.setBrush(RenderContext::qcolor(m_fill));
        if (pen > 0)
            dot.setPen(QPen(RenderContext::qcolor(m_border), pen));
        else
            dot.setPen(Qt::NoPen);
        // Half the outline falls outside the ellipse. A 40-pixel dot with a pen of 3 gets an image
        // 45 wide and starts at 2.5, which leaves one pixel clear for the smoothed edge.
        dot.drawEllipse(QRectF((size.width() - area.width()) / 2, (size.height() - area.height()) / 2,
            area.width(), area.height()));
        std::copy(key, key + 4, m_dotKey);
        m_dotFill = m_fill;
        m_dotBorder = m_border;
    }
    context.drawUnscaled(QPointF(std::round(area.center().x() - m_dot->width() / 2.0),
                             std::round(area.center().y() - m_dot->height() / 2.0)),
        *m_dot);
}

} // namespace Platform
