#pragma once

#include "platform/engine/Geometry.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;
class Object;
class RenderContext;

// A behaviour attached to an object. The engine calls awake() when the object joins a
// live scene, start() before the first frame step, update() every frame while the
// object is active, and render() for what the component draws.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(Component const&) = delete;
    Component& operator=(Component const&) = delete;

    Object& object() const { return *m_object; }
    Engine& engine() const;
    bool isAttached() const;

    virtual void awake() { }
    virtual void start() { }
    virtual void update(float dt) { }
    virtual void render(RenderContext&) { }
    virtual void onDestroy() { }
    // A component that measures the patient: while one is active,
    // every frame is drawn, changed or not.
    virtual bool measures() const { return false; }

    // For the controls a finger can press: whether pressing runs the named handler,
    // with the given bound argument when there is one. Scripts find controls this way.
    virtual bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const
    {
        return false;
    }

    // Controls that a finger presses. The engine sends a press to the topmost target
    // under the finger, unless a blocking panel lies above it.
    virtual bool isPressTarget() const { return false; }
    // Whether the control would act on a press now (a disabled button would not).
    virtual bool isInteractable() const { return isPressTarget(); }
    virtual bool blocksPresses() const { return false; }
    // A target the patient presses while a scene measures (a point to touch, a finger's
    // button); every other control there is the clinician's (see TouchRoles).
    virtual bool pressedByPatient() const { return false; }
    virtual void pressBegan(Vec2 canvasPoint) { }
    virtual void pressMoved(Vec2 canvasPoint) { }
    virtual void pressEnded(Vec2 canvasPoint, bool inside) { }
    // A container that a finger drags (a scroll list): a press that starts on a control
    // inside it and then travels is handed over to the container.
    virtual bool takesDrags() const { return false; }
    // Such a container may take a finger at the moment it lands, before any control
    // inside it is pressed (a list that is still moving).
    virtual bool takesPressesNow() const { return false; }
    // A container that the mouse wheel scrolls, by canvas units (positive: towards the
    // end of its content).
    virtual bool takesWheel() const { return false; }
    // Escape went down: a part that lies over the screen for a moment (an open list) may
    // take the key and close; the screen under it then never sees the key this frame.
    virtual bool takeBackKey() { return false; }
    virtual void wheelScrolled(float canvasUnits) { }
    // A container that shows its children only inside this box: the rest is neither
    // drawn nor pressable.
    virtual std::optional<Box> clipsChildrenTo() const { return std::nullopt; }
    // The box this component paints opaque to the last pixel, if any: what was drawn
    // before it there never shows.
    virtual std::optional<Box> opaqueBox() const { return std::nullopt; }

    // Controls that take typed text: the engine gives them the keyboard focus
    // (Engine::setFocus) and sends them committed text and editing keys.
    virtual void focusChanged(bool focused) { }
    virtual void textTyped(std::string const& text) { }
    virtual void keyTyped(Key key) { }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Methods reachable by name, for delayed calls and the message bus.
    void bind(std::string name, std::function<void()> method);
    void bindWithArgument(std::string name, std::function<void(void const*)> method);
    bool hasMethod(std::string const& name) const;
    bool callMethod(std::string const& name, void const* argument = nullptr);

    // Calls the method bound as `name` once `seconds` have passed. It is dropped if this
    // component is gone by then.
    void invoke(std::string const& name, double seconds);
    void cancelInvokes();

    // Runs the routine at once up to its first wait; it then belongs to this component.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    std::vector<Routine>& routines() { return m_routines; }

    // What this component draws has changed: the next frame is drawn.
    void repaint();
    // Sets a field that the component draws from, asking for a frame only when the value
    // is new, so that a step that sets the same value every frame keeps the screen idle.
    template<typename T, typename V> void assignAndRepaint(T& field, V&& value)
    {
        if (field == value)
            return;
        field = std::forward<V>(value);
        repaint();
    }

    template<typename T = Component> Weak<T> weak() { return Weak<T>(static_cast<T*>(this), m_life); }

private:
    friend class Object;
    friend class Engine;

    Object* m_object { nullptr };
    bool m_enabled { true };
    bool m_awoken { false };
    bool m_started { false };
    std::shared_ptr<char> m_life { std::make_shared<char>() };
    std::map<std::string, std::function<void()>, std::less<>> m_methods;
    std::map<std::string, std::function<void(void const*)>, std::less<>> m_argumentMethods;
    std::vector<Routine> m_routines;
    // Delayed calls aimed at this component that the engine still holds.
    int m_pendingCalls { 0 };
};

} // namespace Platform
