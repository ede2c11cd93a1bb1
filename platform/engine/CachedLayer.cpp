#include "platform/engine/CachedLayer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Room round the boxes for what controls draw just past their edges: a card's shadow, a
// button's outline.
constexpr float marginUnits = 12;

void uniteShown(Object const& o, bool& any, Box& bounds)
{
    if (!o.activeSelf() || o.pendingDestroy())
        return;
    // An object that only holds others (the layer's own, often) draws nothing of its own.
    bool draws = std::any_of(o.components().begin(), o.components().end(),
        [](auto const& c) { return !dynamic_cast<CachedLayer const*>(c.get()); });
    if (draws) {
        bounds = any ? unite(bounds, o.box()) : o.box();
        any = true;
    }
    for (auto const& child : o.children())
        uniteShown(*child, any, bounds);
}

// The pixels of a box and the margin round it.
QRect pixelsAround(RenderContext& context, Box const& box)
{
    QRectF pixels = context.toPixels(box);
    float margin = context.toPixels(marginUnits) + 2;
    return QRect(QPoint(static_cast<int>(std::floor(pixels.left() - margin)),
                     static_cast<int>(std::floor(pixels.top() - margin))),
        QPoint(static_cast<int>(std::ceil(pixels.right() + margin)),
            static_cast<int>(std::ceil(pixels.bottom() + margin))));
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
    uniteShown(object(), any, bounds);
    if (!any)
        return {};
    return pixelsAround(context, bounds).intersected(QRect(QPoint(0, 0), target));
}

void CachedLayer::invalidate()
{
    for (auto& p : m_pictures)
        p.whole = true;
}

void CachedLayer::release()
{
    for (auto& p : m_pictures) {
        p.image = {};
        p.whole = true;
        p.part.reset();
    }
}

void CachedLayer::onDestroy()
{
    for (auto& p : m_pictures)
        engine().sparePictures().keep(std::exchange(p.image, {}), false, engine().framesDrawn());
}

void CachedLayer::invalidate(Box const& part)
{
    for (auto& p : m_pictures) {
        if (p.whole)
            continue;
        p.part = p.part ? unite(*p.part, part) : part;
    }
}

void CachedLayer::draw(RenderContext& context, std::function<void(RenderContext&)> const& paintContent)
{
    auto& painter = context.painter();
    QSize target(painter.device()->width(), painter.device()->height());
    Box box = object().box();

    // The second picture is the one drawn last; a new size takes the place of the other.
    if (m_pictures[1].target != target)
        std::swap(m_pictures[0], m_pictures[1]);
    Picture& picture = m_pictures[1];
    if (picture.target != target || picture.scale != context.scale() || picture.box != box)
        picture.whole = true;
    if (picture.whole || picture.part) {
        // What is asked for while the content paints itself (a button tinting its
        // caption) is painted next time, as a frame drawn directly would be drawn again.
        bool whole = std::exchange(picture.whole, false);
        auto part = std::exchange(picture.part, std::nullopt);
        QRect bounds = pictureBounds(context, target);
        if (!whole && (bounds.topLeft() != picture.origin || bounds.size() != picture.image.size()))
            whole = true;
        std::optional<QRect> changed;
        if (!whole)
            changed = pixelsAround(context, *part).intersected(bounds);
        picture.target = target;
        picture.scale = context.scale();
        picture.box = box;
        auto& spares = engine().sparePictures();
        long long frame = engine().framesDrawn();
        if (whole && !bounds.isEmpty() && needsFreshPicture(picture, bounds.size(), pictureFormat(context))) {
            // A capture taken between frames is no frame's cost.
            if (engine().inFrame() && !spares.mayMakeFresh(frame)) {
                picture.whole = true;
                engine().requestRepaint();
                paintContent(context);
                return;
            }
            spares.madeFresh(frame);
        }
        if (!changed || !changed->isEmpty())
            paint(picture, context, bounds, changed, paintContent);
    }
    if (!picture.image.isNull())
        context.drawUnscaled(picture.origin, picture.image);
}

QImage::Format CachedLayer::pictureFormat(RenderContext& context) const
{
    auto* under = dynamic_cast<QImage*>(context.painter().device());
    return m_opaque && under ? under->format() : QImage::Format_ARGB32_Premultiplied;
}

bool CachedLayer::needsFreshPicture(Picture const& picture, QSize size, QImage::Format format) const
{
    auto const& image = picture.image;
    if (image.size() == size && image.format() == format && image.isDetached())
        return false;
    return !engine().sparePictures().holds(size, format);
}

void CachedLayer::paint(Picture& picture, RenderContext& context, QRect bounds, std::optional<QRect> part,
    std::function<void(RenderContext&)> const& paintContent)
{
    ++m_paintCount;
    auto& spares = engine().sparePictures();
    if (bounds.isEmpty()) {
        picture.image = {};
        picture.origin = {};
        return;
    }
    auto& painter = context.painter();
    auto* under = dynamic_cast<QImage*>(painter.device());
    bool const fromUnder = m_opaque && under;
    QRect area = part.value_or(bounds);
    if (!part) {
        picture.origin = bounds.topLeft();
        // The picture in hand, or one another layer let go of, is painted over: a new one
        // would have its memory mapped in afresh, a whole screen's worth for a page.
        auto format = pictureFormat(context);
        auto& image = picture.image;
        if (image.size() != bounds.size() || image.format() != format || !image.isDetached()) {
            image = {};
            image = spares.take(bounds.size(), format).image;
            if (image.isNull())
                image = QImage(bounds.size(), format);
        }
    } else {
        ++m_partialPaintCount;
    }
    QPainter layerPainter(&picture.image);
    layerPainter.translate(-picture.origin.x(), -picture.origin.y());
    // The picture starts again from what lies under an opaque layer, or from nothing.
    layerPainter.setCompositionMode(QPainter::CompositionMode_Source);
    if (fromUnder)
        layerPainter.drawImage(area.topLeft(), *under, area);
    else
        layerPainter.fillRect(area, Qt::transparent);
    layerPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (part)
        layerPainter.setClipRect(area);
    layerPainter.setRenderHints(painter.renderHints());
    RenderContext layerContext(layerPainter, context.scale(), context.framebufferHeight());
    paintContent(layerContext);
}

} // namespace Platform
