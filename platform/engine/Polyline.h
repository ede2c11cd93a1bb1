#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"

#include <memory>
#include <vector>

class QImage;
class QPainterPath;
class QPainter;
class QRect;
class QTransform;

namespace Platform {

class InkLayer;

// A line through world points, drawn through the main camera with a width in world
// units and a colour. Appending a point costs the same however long the line is: a long
// opaque line is kept drawn in a picture of the part of the frame it covers, to which
// each frame adds only the new segments, so an ink stroke of thousands of points is
// neither rebuilt nor stroked again every frame. Switching the component off hides the
// line.
class Polyline : public Component {
public:
    // From now on the line is drawn by that layer, which keeps its pixels from frame to
    // frame: for ink that grows by thousands of points.
    void drawInto(InkLayer& layer);

    Polyline();
    ~Polyline() override;

    std::vector<Vec2> const& points() const { return m_points; }
    int pointCount() const { return static_cast<int>(m_points.size()); }
    void addPoint(Vec2 world);
    void setPoints(std::vector<Vec2> points);
    void setPoint(int index, Vec2 world);
    void clear();

    float width() const { return m_width; }
    void setWidth(float worldWidth) { assignAndRepaint(m_width, worldWidth); }
    Color color() const { return m_color; }
    void setColor(Color color) { assignAndRepaint(m_color, color); }

    void render(RenderContext&) override;

    // From this many points on, an opaque line is kept drawn in a picture.
    static constexpr size_t pictureFrom = 64;

private:
    void invalidate();
    friend class InkLayer;
    void strokeWhole(QPainter&, QTransform const& toPixels);
    void drawIntoPicture(QPainter&, QTransform const& toDevice);
    // The device pixels that the points from `from` on cover, widened by `margin`.
    QRect deviceBounds(size_t from, QTransform const& toDevice, float margin) const;

    std::vector<Vec2> m_points;
    float m_width { 1 };
    Color m_color { Color::rgb(0, 0, 0) };
    // The path in world coordinates and how many of the points it holds; the mapping to
    // pixels is applied when drawing, so a moved camera costs no rebuild either.
    std::unique_ptr<QPainterPath> m_path;
    size_t m_pathPoints { 0 };
    Weak<InkLayer> m_layer;
    // A change that a layer cannot paint by adding points.
    bool m_changedSincePainted { false };
    // The drawn picture, its place in device pixels, the mapping it was drawn with and
    // how many points it holds.
    struct Picture;
    std::unique_ptr<Picture> m_picture;
};

} // namespace Platform
