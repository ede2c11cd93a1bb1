#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

#include <memory>
#include <vector>

class QImage;

namespace Platform {

class Polyline;

// A layer of pixels that keeps what polylines have drawn, for ink that only grows: each
// frame only the points added since the last frame are painted into it, and the layer
// is then put on the frame in one go, so a frame costs the same however much ink lies
// on the screen. The lines given to it (Polyline::drawInto) are drawn by it alone, at
// the layer's place in the scene. A line that is changed otherwise than by adding
// points, hidden, or removed makes the layer paint everything again once, and so does a
// moved camera or a new resolution.
class InkLayer : public Component {
public:
    InkLayer();
    ~InkLayer() override;

    void render(RenderContext&) override;

    // Paint everything again at the next frame.
    void invalidate() { m_dirty = true; }
    // How many lines the layer draws, for tests.
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    friend class Polyline;
    void add(Polyline& line);

    struct Line {
        Weak<Polyline> line;
        size_t painted { 0 };
        bool shown { true };
    };
    std::vector<Line> m_lines;
    std::unique_ptr<QImage> m_image;
    // World to framebuffer pixels when the layer was last painted: scale and shift.
    double m_transform[4] { 0, 0, 0, 0 };
    // The painted part of the layer, in framebuffer pixels.
    double m_inked[4] { 0, 0, 0, 0 };
    bool m_hasInk { false };
    bool m_dirty { true };
};

} // namespace Platform
