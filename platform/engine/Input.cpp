#include "platform/engine/Input.h"

#include <algorithm>
#include <utility>

namespace Platform {

bool Input::keyDown(Key key) const
{
    return std::find(m_keysDown.begin(), m_keysDown.end(), key) != m_keysDown.end();
}

void Input::takeKey(Key key)
{
    std::erase(m_keysDown, key);
}

void Input::applyFrame(std::vector<InputEvent> const& events)
{
    // Fingers that lifted last frame are gone now; the rest rest until they move.
    std::erase_if(m_fingers, [](Finger const& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : m_fingers) {
        f.touch.deltaPosition = {};
        if (f.endNextFrame) {
            f.touch.phase = *std::exchange(f.endNextFrame, std::nullopt);
            f.touch.time = f.endTime;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    m_keysDown.clear();
    m_events = events;
    m_mouseWentDown = m_mouseWentUp = false;

    auto find = [&](int id) -> Finger* {
        for (auto& f : m_fingers) {
            if (f.touch.fingerId == id && f.touch.phase != TouchPhase::Ended
                && f.touch.phase != TouchPhase::Canceled)
                return &f;
        }
        return nullptr;
    };

    auto stamp = [](Touch& touch, InputEvent const& e) {
        touch.time = e.time.value_or(touch.time);
        if (e.pressure)
            touch.pressure = e.pressure;
        if (e.contactSize)
            touch.contactSize = e.contactSize;
    };

    for (auto const& e : events) {
        switch (e.type) {
        case InputEvent::Type::TouchDown: {
            if (auto* existing = find(e.fingerId)) {
                // A finger id reused before its lift arrived: treat it as moved there.
                existing->touch.deltaPosition
                    = existing->touch.deltaPosition + (e.position - existing->touch.position);
                existing->touch.position = e.position;
                stamp(existing->touch, e);
                break;
            }
            Touch touch { e.fingerId, e.position, {}, TouchPhase::Began };
            stamp(touch, e);
            m_fingers.push_back({ touch, std::nullopt });
            break;
        }
        case InputEvent::Type::TouchMove:
            if (auto* f = find(e.fingerId)) {
                f->touch.deltaPosition = f->touch.deltaPosition + (e.position - f->touch.position);
                f->touch.position = e.position;
                // A finger that lands and moves within one frame keeps its landing's time
                // until it is seen landing.
                if (f->touch.phase != TouchPhase::Began)
                    stamp(f->touch, e);
                if (f->touch.phase != TouchPhase::Began)
                    f->touch.phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            if (auto* f = find(e.fingerId)) {
                // A finger that lands and lifts within one frame is still seen landing;
                // its lift is reported on the next frame so no tap is lost, and a
                // cancelled one stays cancelled, so that it presses nothing.
                auto ending = e.type == InputEvent::Type::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
                if (f->touch.phase == TouchPhase::Began) {
                    f->endNextFrame = ending;
                    f->endTime = e.time.value_or(f->touch.time);
                } else {
                    f->touch.phase = ending;
                    stamp(f->touch, e);
                }
            }
            break;
        case InputEvent::Type::MouseMove:
            m_mousePosition = e.position;
            break;
        case InputEvent::Type::MouseDown:
            m_mousePosition = e.position;
            m_mouseDown = true;
            m_mouseWentDown = true;
            break;
        case InputEvent::Type::MouseUp:
            m_mousePosition = e.position;
            m_mouseDown = false;
            m_mouseWentUp = true;
            break;
        case InputEvent::Type::KeyDown:
            m_keysDown.push_back(e.key);
            break;
        case InputEvent::Type::Text:
        case InputEvent::Type::Wheel:
            break;
        }
    }

    m_touches.clear();
    for (auto const& f : m_fingers)
        m_touches.push_back(f.touch);
}

} // namespace Platform
