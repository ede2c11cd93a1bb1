#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <memory>
#include <vector>

class QPainterPath;

namespace Platform {

// A line through world points, drawn through the main camera with a width in world
// units and a colour. Appending a point costs the same however long the line is: the
// drawn path keeps the points it has and only takes on the new ones, so an ink stroke
// of thousands of points is not rebuilt every frame. Switching the component off hides
// the line.
class Polyline : public Component {
public:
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

    std::vector<Vec2> m_points;
    float m_width { 1 };
    Color m_color { Color::rgb(0, 0, 0) };
    // The path in world coordinates and how many of the points it holds; the mapping to
    // pixels is applied when drawing, so a moved camera costs no rebuild either.
    std::unique_ptr<QPainterPath> m_path;
    size_t m_pathPoints { 0 };
};

} // namespace Platform
