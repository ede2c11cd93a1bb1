#include "platform/engine/WorldSprite.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"

#include <QImage>

namespace Platform {

WorldSprite::WorldSprite() = default;
WorldSprite::~WorldSprite() = default;

bool WorldSprite::setPicture(std::string const& path)
{
    auto picture = std::make_unique<QImage>(QString::fromStdString(path));
    if (picture->isNull()) {
        Log::line("WorldSprite: cannot read the picture " + path + "; a dot is drawn instead");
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
    p.setBrush(RenderContext::qcolor(m_fill));
    if (m_borderWidth > 0 && m_border.a > 0)
        p.setPen(QPen(
            RenderContext::qcolor(m_border), context.toPixels(camera->worldToCanvasLength(m_borderWidth))));
    else
        p.setPen(Qt::NoPen);
    p.drawEllipse(area);
}

} // namespace Platform
