#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"

#include <memory>
#include <vector>

class QPainterPath;

namespace Platform {

class InkLayer;

// A line through world points, drawn through the main camera with a width in world
// units and a colour. Appending a point costs the same however long the line is: the
// drawn path keeps the points it has and only takes on the new ones, so an ink stroke
// of thousands of points is not rebuilt every frame. Switching the component off hides
// the line.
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
    void setWidth(float worldWidth) { m_width = worldWidth; }
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }

    void render(RenderContext&) override;

private:
    void invalidate();
    friend class InkLayer;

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
};

} // namespace Platform
