#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/ShapeStamp.h"
#include "platform/ui/Theme.h"

namespace Platform {

// A filled, optionally rounded and outlined rectangle: backgrounds, cards, bars, and
// modal panels that keep presses from reaching what lies behind them.
class Panel : public Component {
public:
    explicit Panel(Color fill = Theme::surface(), float radius = Theme::radius);

    void setFill(Color fill) { assignAndRepaint(m_fill, fill); }
    Color fill() const { return m_fill; }
    void setBorder(Color color, float width)
    {
        assignAndRepaint(m_border, color);
        assignAndRepaint(m_borderWidth, width);
    }
    void setShadow(bool shadow) { assignAndRepaint(m_shadow, shadow); }
    void setBlocksPresses(bool blocks) { m_blocks = blocks; }
    bool blocksPresses() const override { return m_blocks; }

    void render(RenderContext&) override;
    // A plain rectangle of an opaque colour; a rounded or outlined one leaves its corners.
    std::optional<Box> opaqueBox() const override;

private:
    Color m_fill;
    float m_radius;
    Color m_border { 0, 0, 0, 0 };
    float m_borderWidth { 0 };
    bool m_shadow { false };
    bool m_blocks { false };
    // A translucent marker's picture of itself.
    ShapeStamp m_stamp;
};

} // namespace Platform
