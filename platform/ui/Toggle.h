#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/HandlerList.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Label;

// An on/off control: a check box, or a whole card that is checked. A press flips it; a
// change, by a press or by code, runs its handlers with the new state. The caption is
// the first label among the object's children.
class Toggle : public Component {
public:
    enum class Style {
        Checkbox,
        Card,
    };

    explicit Toggle(bool isOn = false, Style style = Style::Checkbox);

    bool isOn() const { return m_isOn; }
    // Runs the handlers when the state changes; setting the state it has does nothing.
    void setIsOn(bool isOn);
    void setIsOnWithoutNotify(bool isOn) { assignAndRepaint(m_isOn, isOn); }

    void onValueChanged(
        std::string handler, std::function<void(bool)> action, std::optional<std::string> argument = {});

    // Where the check box's centre lies, from the lower-left corner of the object; by
    // default at the left edge, halfway up.
    void setBoxAt(Vec2 centre) { assignAndRepaint(m_boxAt, centre); }

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { assignAndRepaint(m_interactable, interactable); }

    bool isPressTarget() const override { return true; }
    bool isInteractable() const override { return m_interactable; }
    void pressBegan(Vec2) override;
    void pressEnded(Vec2, bool inside) override;
    bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const override;
    void render(RenderContext&) override;

    // Where the check box is drawn, in canvas units; the caption goes to its right.
    static constexpr float boxSize = 46;
    static constexpr float cardPadding = 28;

private:
    Label* caption() const;

    bool m_isOn;
    Style m_style;
    std::optional<Vec2> m_boxAt;
    bool m_interactable { true };
    bool m_pressed { false };
    HandlerList<bool> m_handlers;
};

} // namespace Platform
