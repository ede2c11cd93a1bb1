#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/ShapeStamp.h"
#include "platform/ui/Theme.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class Label;

// A pressable control. A press runs its handlers in the order they were added. The
// caption is the first label among the object's children; the button tints it to
// match its state.
class Button : public Component {
public:
    enum class Style {
        Primary,
        Secondary,
        Quiet,
        Danger,
        Custom,
    };

    explicit Button(Style style = Style::Primary);

    void onPress(std::string handler, std::function<void()> action, std::optional<std::string> argument = {});
    void clearHandlers() { m_handlers.clear(); }
    // Runs the handlers as a completed press would.
    void press();

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable) { assignAndRepaint(m_interactable, interactable); }
    // A choice that is made: while it cannot be pressed it is drawn in the house colour
    // rather than greyed, since it is the one chosen.
    void setChosen(bool chosen) { assignAndRepaint(m_chosen, chosen); }
    bool chosen() const { return m_chosen; }
    bool pressed() const { return m_pressed; }

    Style style() const { return m_style; }
    void setStyle(Style style) { assignAndRepaint(m_style, style); }
    // For Style::Custom: the fill colour in the normal state.
    void setColor(Color color) { assignAndRepaint(m_color, color); }
    Color color() const { return m_color; }
    void setRadius(float radius) { assignAndRepaint(m_radius, radius); }

    // A button the patient presses while the scene measures, rather than the clinician.
    void setPressedByPatient(bool byPatient) { m_pressedByPatient = byPatient; }
    bool pressedByPatient() const override { return m_pressedByPatient; }

    bool isPressTarget() const override { return true; }
    bool isInteractable() const override { return m_interactable; }
    void pressBegan(Vec2) override;
    void pressEnded(Vec2, bool inside) override;
    bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const override;
    void render(RenderContext&) override;

    Label* caption() const;

private:
    Style m_style;
    Color m_color { Theme::surface() };
    // A translucent button's picture of itself, for one that follows a fingertip.
    ShapeStamp m_stamp;
    float m_radius { Theme::radius };
    bool m_interactable { true };
    bool m_chosen { false };
    bool m_pressed { false };
    bool m_pressedByPatient { false };
    HandlerList<> m_handlers;
};

} // namespace Platform
