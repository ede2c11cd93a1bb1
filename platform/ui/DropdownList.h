#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"

namespace Platform {

class Dropdown;

// The open list of a dropdown: it covers the whole scene, shows the options in a box
// beside the dropdown, scrolls under a finger and closes on a choice or on a tap
// outside the box.
class DropdownList : public Component {
public:
    explicit DropdownList(Dropdown& owner);

    // Scrolls the option into view and returns its box.
    Box reveal(int index);
    Box listBox() const;
    float scrollOffset() const { return m_scroll; }

    void start() override;
    void update(float dt) override;
    bool isPressTarget() const override { return true; }
    bool takesWheel() const override { return true; }
    void wheelScrolled(float canvasUnits) override;
    // Escape closes the list only, leaving the choice and the screen as they were.
    bool takeBackKey() override;
    void pressBegan(Vec2) override;
    void pressMoved(Vec2) override;
    void pressEnded(Vec2, bool inside) override;
    void render(RenderContext&) override;

    static constexpr float rowHeight = 76;
    static constexpr int visibleRows = 7;

private:
    int optionCount() const;
    float maxScroll() const;
    void setScroll(float scroll);
    int rowAt(Vec2 canvasPoint) const;

    Weak<Dropdown> m_owner;
    float m_scroll { 0 };
    bool m_dragging { false };
    bool m_startedInside { false };
    Vec2 m_pressStart;
    float m_lastY { 0 };
    float m_velocity { 0 };
    int m_pressedRow { -1 };
};

} // namespace Platform
