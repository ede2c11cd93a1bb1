#pragma once

#include "platform/engine/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {

enum class TouchPhase {
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch {
    int fingerId { 0 };
    Vec2 position; // screen pixels from the lower-left corner
    Vec2 deltaPosition;
    TouchPhase phase { TouchPhase::Began };
    // When the event that last changed the finger (its landing, latest move or lift)
    // happened, in seconds on the engine's clock (Engine::time()).
    double time { 0 };
    // As the device reports them; absent where it does not.
    std::optional<float> pressure;
    std::optional<float> contactSize;
};

enum class Key {
    Escape,
    Backspace,
    Return,
};

// What the window host or a script queues between frames; the engine applies the
// queue at the start of the next frame.
struct InputEvent {
    enum class Type {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        Text, // committed text for the focused input field
        Wheel, // the mouse wheel over `position`, by `amount` canvas units
    };
    Type type;
    int fingerId { 0 };
    Vec2 position;
    Key key { Key::Escape };
    std::string text;
    float amount { 0 };
    // When the event happened, in seconds on the engine's clock: the window system's
    // stamp mapped onto it, or a script's offset into the frame. Without one the engine
    // takes the tick of the frame that delivers the event.
    std::optional<double> time;
    // Pressure (0 to 1) and contact diameter in screen pixels, where the device gives them.
    std::optional<float> pressure;
    std::optional<float> contactSize;
};

// The input state of the current frame.
class Input {
public:
    std::vector<Touch> const& touches() const { return m_touches; }
    int touchCount() const { return static_cast<int>(m_touches.size()); }
    Touch const& getTouch(int index) const { return m_touches.at(index); }

    Vec2 mousePosition() const { return m_mousePosition; }
    bool mouseButton() const { return m_mouseDown; }
    bool mouseButtonDown() const { return m_mouseWentDown; }
    bool mouseButtonUp() const { return m_mouseWentUp; }

    bool keyDown(Key key) const;
    // The key was taken by a part over the screen: nothing else sees it this frame.
    void takeKey(Key key);

    // Applies the queued events of one frame, in their order; every event carries its
    // time by then.
    void applyFrame(std::vector<InputEvent> const& events);
    // The events this frame applied, in their order, each with its own time: every move
    // of a finger, also those that a frame's touches merge into one.
    std::vector<InputEvent> const& events() const { return m_events; }

private:
    struct Finger {
        Touch touch;
        // Ended or Canceled: how a finger that lifted in the frame it landed ends.
        std::optional<TouchPhase> endNextFrame;
        double endTime { 0 };
    };
    std::vector<InputEvent> m_events;
    std::vector<Finger> m_fingers;
    std::vector<Touch> m_touches;
    Vec2 m_mousePosition;
    bool m_mouseDown { false };
    bool m_mouseWentDown { false };
    bool m_mouseWentUp { false };
    std::vector<Key> m_keysDown;
};

} // namespace Platform
