#pragma once

#include "platform/Component.h"
#include "platform/Geometry.h"

#include <optional>

namespace Platform {

class Object;

// A vertical list: the object's children are stacked from the top, each at its own
// height, and a finger drags them up and down, also when it starts on a button of the
// list. Only the rows inside the object's box are drawn or pressable, so a list of
// thousands costs what its visible rows cost.
class ScrollList : public Component {
public:
    explicit ScrollList(float spacing = 12, float padding = 0);

    float scrollOffset() const { return m_scroll; }
    void setScrollOffset(float offset);
    float contentHeight() const;
    float maxScroll() const;
    // Scrolls so that the child shows whole.
    void scrollTo(Object const& child);

    void update(float dt) override;
    void render(RenderContext&) override;
    bool isPressTarget() const override { return true; }
    bool takesDrags() const override { return true; }
    std::optional<Box> clipsChildrenTo() const override;
    void pressBegan(Vec2) override;
    void pressMoved(Vec2) override;
    void pressEnded(Vec2, bool inside) override;

    // The strip at the right edge where the scroll bar runs, kept free of rows.
    static constexpr float barLane = 18;

private:
    void layout();
    void layoutIfChanged();

    float m_spacing;
    float m_padding;
    float m_scroll { 0 };
    float m_velocity { 0 };
    bool m_dragging { false };
    float m_lastY { 0 };
    float m_contentHeight { 0 };
    // What the last layout saw, to lay out again only when the rows change.
    size_t m_laidOutCount { static_cast<size_t>(-1) };
    Object const* m_laidOutFirst { nullptr };
    Object const* m_laidOutLast { nullptr };
    float m_laidOutScroll { -1 };
    float m_laidOutWidth { -1 };
};

} // namespace Platform
