#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <memory>
#include <string>

class QImage;

namespace Platform {

// A marker placed in the world: a round dot of a world size, or a picture of that size,
// centred on its world position and drawn through the main camera.
class WorldSprite : public Component {
public:
    WorldSprite();
    ~WorldSprite() override;

    Vec2 position() const { return m_position; }
    void setPosition(Vec2 position) { assignAndRepaint(m_position, position); }
    // The diameter in world units.
    float size() const { return m_size; }
    void setSize(float size) { assignAndRepaint(m_size, size); }
    void setColor(Color fill) { assignAndRepaint(m_fill, fill); }
    void setBorder(Color color, float worldWidth)
    {
        assignAndRepaint(m_border, color);
        assignAndRepaint(m_borderWidth, worldWidth);
    }
    // False (and a log line) when the picture cannot be read; the dot is drawn instead.
    bool setPicture(std::string const& path);

    void render(RenderContext&) override;

private:
    Vec2 m_position;
    float m_size { 40 };
    Color m_fill { Color::rgb(80, 80, 200) };
    Color m_border { 0, 0, 0, 0 };
    float m_borderWidth { 0 };
    std::unique_ptr<QImage> m_picture;
    // The dot as last painted, and what it was painted for: its size in pixels, the
    // outline's width in pixels, and its colours.
    std::unique_ptr<QImage> m_dot;
    float m_dotKey[4] { 0, 0, 0, 0 };
    Color m_dotFill;
    Color m_dotBorder;
};

} // namespace Platform
