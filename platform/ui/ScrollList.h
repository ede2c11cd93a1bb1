#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"

#include <functional>
#include <map>
#include <memory>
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

    // A long list made on demand: only the rows that show, and a few around them, exist
    // as objects; makeRow(i) builds row i, of the given height, when it comes into view,
    // and rows that leave the view are removed. Replaces the rows there were.
    void setRows(int count, float rowHeight, std::function<std::unique_ptr<Object>(int)> makeRow);
    int rowCount() const { return m_rowCount; }
    // The object of row i while it is built, nullptr otherwise.
    Object* rowObject(int index) const;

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
    // A finger that lands while the list still glides stops it and presses no row.
    bool takesPressesNow() const override { return m_velocity != 0; }
    bool takesWheel() const override { return true; }
    void wheelScrolled(float canvasUnits) override;
    std::optional<Box> clipsChildrenTo() const override;
    void pressBegan(Vec2) override;
    void pressMoved(Vec2) override;
    void pressEnded(Vec2, bool inside) override;

    // The strip at the right edge where the scroll bar runs, kept free of rows.
    static constexpr float barLane = 18;

private:
    void layout();
    void layoutIfChanged();
    void syncRows();
    float rowTop(int index) const;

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

    bool m_onDemand { false };
    int m_rowCount { 0 };
    float m_rowHeight { 0 };
    std::function<std::unique_ptr<Object>(int)> m_makeRow;
    std::map<int, Weak<Object>> m_rows;
    bool m_rowsChanged { false };
};

} // namespace Platform
