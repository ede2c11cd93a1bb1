#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

namespace Platform {

class RenderContext;

// A translucent rounded rectangle, drawn as a small picture of itself. Qt's raster engine
// hands a translucent fill of more than a few dozen rows to its thread pool and waits for
// the pieces, which a busy machine gives late; a marker that follows a finger would wait
// in every frame. The picture is painted on the frame's own thread (a fill over nothing
// is a copy, which the engine does in place) at the shape's own fraction of a pixel, and
// painted again only when the shape's size, place within a pixel or colours change. The
// pixels are those of direct drawing to within a level or two of rounding.
class ShapeStamp {
public:
    // Draws the shape as the painter's drawRoundedRect would with this brush and an
    // outline of `borderWidth` pixels (none when 0); false when a stamp does not fit (an
    // opaque fill, a turned painter, a large shape), and the caller then draws directly.
    bool draw(
        RenderContext& context, QRectF area, float radius, QColor fill, QColor border, float borderWidth);

private:
    QImage m_picture;
    QRectF m_area;
    float m_radius { 0 };
    QColor m_fill;
    QColor m_border;
    float m_borderWidth { 0 };
};

} // namespace Platform
