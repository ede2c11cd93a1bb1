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

    // Applies the queued events of one frame, in their order.
    void applyFrame(std::vector<InputEvent> const& events);

private:
    struct Finger {
        Touch touch;
        // Ended or Canceled: how a finger that lifted in the frame it landed ends.
        std::optional<TouchPhase> endNextFrame;
    };
    std::vector<Finger> m_fingers;
    std::vector<Touch> m_touches;
    Vec2 m_mousePosition;
    bool m_mouseDown { false };
    bool m_mouseWentDown { false };
    bool m_mouseWentUp { false };
    std::vector<Key> m_keysDown;
};

} // namespace Platform
