#include "platform/engine/CachedLayer.h"

#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"

#include <QPainter>
#include <cmath>

namespace Platform {

namespace {

// Room round the boxes for what controls draw just past their edges: a card's shadow, a
// button's outline.
constexpr float marginUnits = 12;

void unite(Object const& o, bool& any, Box& bounds)
{
    if (!o.activeSelf() || o.pendingDestroy())
        return;
    Box b = o.box();
    if (!any) {
        bounds = b;
        any = true;
    } else {
        float right = std::max(bounds.x + bounds.width, b.x + b.width);
        float top = std::max(bounds.y + bounds.height, b.y + b.height);
        bounds.x = std::min(bounds.x, b.x);
        bounds.y = std::min(bounds.y, b.y);
        bounds.width = right - bounds.x;
        bounds.height = top - bounds.y;
    }
    for (auto const& child : o.children())
        unite(*child, any, bounds);
}

} // namespace

CachedLayer::CachedLayer() = default;
CachedLayer::~CachedLayer() = default;

void CachedLayer::setOpaque(bool opaque)
{
    if (m_opaque == opaque)
        return;
    m_opaque = opaque;
    invalidate();
    repaint();
}

QRect CachedLayer::pictureBounds(RenderContext& context, QSize target) const
{
    bool any = false;
    Box bounds;
    unite(object(), any, bounds);
    if (!any)
        return {};
    QRectF pixels = context.toPixels(bounds);
    float margin = context.toPixels(marginUnits) + 2;
    QRect whole(QPoint(static_cast<int>(std::floor(pixels.left() - margin)),
                    static_cast<int>(std::floor(pixels.top() - margin))),
        QPoint(static_cast<int>(std::ceil(pixels.right() + margin)),
            static_cast<int>(std::ceil(pixels.bottom() + margin))));
    return whole.intersected(QRect(QPoint(0, 0), target));
}

void CachedLayer::draw(RenderContext& context, std::function<void(RenderContext&)> const& paintContent)
{
    auto& painter = context.painter();
    auto* device = painter.device();
    QSize target(device->width(), device->height());
    Box box = object().box();

    // The second picture is the one drawn last; a new size takes the place of the other.
    if (m_pictures[1].target != target)
        std::swap(m_pictures[0], m_pictures[1]);
    Picture& picture = m_pictures[1];
    bool const holds = picture.target == target && picture.scale == context.scale() && picture.box == box
        && picture.generation == m_generation;
    if (!holds) {
        // A repaint asked for while the content paints itself paints the picture again
        // next time, as a frame drawn directly would be drawn again.
        long long generation = m_generation;
        QRect bounds = pictureBounds(context, target);
        picture.origin = bounds.topLeft();
        picture.target = target;
        picture.scale = context.scale();
        picture.box = box;
        if (bounds.isEmpty()) {
            picture.image = {};
        } else {
            auto* under = dynamic_cast<QImage*>(device);
            if (m_opaque && under) {
                // Painted over what lies under it, the picture is what direct drawing gives.
                picture.image = under->copy(bounds);
            } else {
                picture.image = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
                picture.image.fill(Qt::transparent);
            }
            QPainter layerPainter(&picture.image);
            layerPainter.setRenderHints(painter.renderHints());
            layerPainter.translate(-bounds.left(), -bounds.top());
            RenderContext layerContext(layerPainter, context.scale(), context.framebufferHeight());
            paintContent(layerContext);
        }
        picture.generation = generation;
        ++m_paintCount;
    }
    if (!picture.image.isNull())
        painter.drawImage(picture.origin, picture.image);
}

} // namespace Platform
