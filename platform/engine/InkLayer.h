#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <vector>

namespace Platform {

class Polyline;

// A layer of pixels that keeps what polylines have drawn, for ink that only grows: each
// frame only the points added since the last frame are painted into it, and the layer
// is then put on the frame in one go, so a frame costs the same however much ink lies
// on the screen. The lines given to it (Polyline::drawInto) are drawn by it alone, at
// the layer's place in the scene. A line that is changed otherwise than by adding
// points, hidden, or removed makes the layer paint everything again once, and so does a
// moved camera or a new size of the picture drawn into.
//
// The layer's picture has the size of the picture being drawn (the window's or the
// frame's). It is one the last layer let go of when there is one (the next figure of a
// test), and otherwise, while there is no ink to paint, one made on the worker thread,
// so that no frame has a whole screen of new memory mapped in.
class InkLayer : public Component {
public:
    InkLayer();
    ~InkLayer() override;

    void render(RenderContext&) override;
    void onDestroy() override;

    // Paint everything again at the next frame.
    void invalidate() { m_dirty = true; }
    // How many lines the layer draws, for tests.
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Whether the layer holds a picture, for tests.
    bool hasPicture() const { return !m_image.isNull(); }

private:
    friend class Polyline;
    void add(Polyline& line);
    // Gets a picture of the size when one is at hand or must be made now; false while
    // one is being made on the worker thread.
    bool pictureOfSize(QSize size, bool needed);
    void prepareInBackground(QSize size);

    struct Line {
        Weak<Polyline> line;
        size_t painted { 0 };
        bool shown { true };
    };
    std::vector<Line> m_lines;
    QImage m_image;
    // The size of the picture being made on the worker thread, if any.
    QSize m_preparing;
    // World to picture pixels when the layer was last painted: scale and shift.
    double m_transform[4] { 0, 0, 0, 0 };
    // The part of the picture that holds ink, in its pixels; the rest is transparent.
    QRectF m_inked;
    bool m_hasInk { false };
    bool m_dirty { true };
};

} // namespace Platform
