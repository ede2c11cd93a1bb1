#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/Input.h"
#include "platform/engine/TouchRoles.h"
#include "platform/engine/Weak.h"

#include <vector>

namespace Platform {

class Component;
class Engine;

// Carries a frame's fingers and typing to the controls: a finger that lands on a control
// presses it, lifting it over the same control completes the press, a press that travels
// inside a scroll list becomes a drag of the list, and typed text reaches the focused field.
class PointerRouter {
public:
    explicit PointerRouter(Engine& engine);

    // With roles (while a scene measures), only the clinician's touches press the
    // clinician's controls, and a press whose touch turned out to be the patient's is
    // let go without acting.
    void route(Input const& input, std::vector<InputEvent> const& events, TouchRoles const* roles);
    // The pressable control under a canvas point, if any (nullptr when a blocking panel
    // or nothing is there).
    Component* pressTargetAt(Vec2 canvasPoint) const;

    Component* focus() const { return m_focus.get(); }
    void setFocus(Component* control);
    // A scene load ends every press in progress.
    void forgetPresses() { m_presses.clear(); }

private:
    struct FingerPress {
        int fingerId;
        Weak<Component> target;
        Vec2 start;
        double began { 0 };
    };

    void letGoOf(std::vector<int> const& fingers, Input const& input);
    bool handOverDrag(FingerPress& press, Vec2 canvasPoint);
    Component* wheelTargetAt(Vec2 canvasPoint) const;
    void applyTyping(std::vector<InputEvent> const& events);

    Engine& m_engine;
    std::vector<FingerPress> m_presses;
    Weak<Component> m_focus;
};

} // namespace Platform
