#include "platform/ui/Image.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/services/Log.h"

#include <QImage>

namespace Platform {

Image::Image(std::string path)
{
    if (!path.empty())
        setPicture(path);
}

Image::~Image() = default;

bool Image::setPicture(std::string const& path)
{
    repaint();
    m_path = path;
    auto image = std::make_unique<QImage>(QString::fromStdString(path));
    if (image->isNull()) {
        Log::line("Image: cannot read the picture " + path);
        m_image.reset();
        return false;
    }
    m_image = std::move(image);
    return true;
}

bool Image::hasPicture() const
{
    return m_image != nullptr;
}

void Image::render(RenderContext& context)
{
    if (!m_image)
        return;
    QRectF area = context.toPixels(object().box());
    QRectF target = area;
    if (m_preserveAspect && m_image->width() > 0 && m_image->height() > 0) {
        double scale = std::min(area.width() / m_image->width(), area.height() / m_image->height());
        QSizeF size(m_image->width() * scale, m_image->height() * scale);
        target = QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
            size.width(), size.height());
    }
    auto& p = context.painter();
    p.save();
    p.setOpacity(m_opacity);
    if (m_rotation != 0) {
        // The framebuffer's y runs downwards, so counter-clockwise is a negative turn.
        p.translate(target.center());
        p.rotate(-m_rotation);
        p.translate(-target.center());
    }
    p.drawImage(target, *m_image);
    p.restore();
}

} // namespace Platform
