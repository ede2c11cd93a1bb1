#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <array>
#include <functional>
#include <optional>

namespace Platform {

// Keeps what its object and everything under it draw as one picture, painted again only
// when something in that part of the tree changes: a component asks for a repaint, an
// object is shown, hidden, moved, added or destroyed, or the object's box, the frame's
// size or its scale is new. Every other frame puts the picture on the screen in one go,
// at the object's place in the drawing order, so a part of a scene that does not change
// (the points of a test, a model figure, a title bar) costs one copy a frame however much
// it holds. The picture covers the boxes of the objects under it and a margin round them,
// so what is cached is what those objects draw inside their boxes, as every control does.
//
// A picture is kept for each of the last two sizes drawn at (a window's and a capture's),
// and let go while the layer is hidden: a page of tabs or a card shown again is painted
// again on its first frame, as showing it would have asked for anyway.
class CachedLayer : public Component {
public:
    CachedLayer();
    ~CachedLayer() override;

    // An opaque layer's picture starts from what lay under it when it was painted and is
    // copied, not blended, so that it is what direct drawing gives to the last pixel: for
    // a layer that covers what lies under it, or that lies over what never changes (the
    // background). Under a layer that is not opaque, the edges of shapes may round one
    // level of a colour differently.
    void setOpaque(bool opaque);
    bool opaque() const { return m_opaque; }

    // Something under the layer changed: its picture is painted again when next drawn,
    // the whole of it, or only where `part` (a box of the canvas) lies.
    void invalidate();
    void invalidate(Box const& part);
    // Lets the pictures go; the next draw paints a whole one.
    void release();
    // The pictures of a layer that leaves with its scene are kept for the same scene
    // loaded next (SparePictures).
    void onDestroy() override;
    // How many times the picture has been painted, whole or in part, for tests.
    long long paintCount() const { return m_paintCount; }
    long long partialPaintCount() const { return m_partialPaintCount; }

    // Draws the layer into the context: the kept picture when it still holds, otherwise
    // a new one painted by `paintContent` into a context of its own. When another layer
    // has already made a picture in fresh memory this frame, one that would need another
    // draws its content directly instead and makes its picture in the next frame.
    void draw(RenderContext& context, std::function<void(RenderContext&)> const& paintContent);

private:
    struct Picture {
        QImage image;
        QPoint origin;
        QSize target;
        float scale { 0 };
        Box box;
        bool whole { true };
        std::optional<Box> part;
    };

    void paint(Picture& picture, RenderContext& context, QRect bounds, std::optional<QRect> part,
        std::function<void(RenderContext&)> const& paintContent);
    QRect pictureBounds(RenderContext& context, QSize target) const;
    QImage::Format pictureFormat(RenderContext& context) const;
    bool needsFreshPicture(Picture const& picture, QSize size, QImage::Format format) const;

    std::array<Picture, 2> m_pictures;
    long long m_paintCount { 0 };
    long long m_partialPaintCount { 0 };
    bool m_opaque { false };
};

} // namespace Platform
