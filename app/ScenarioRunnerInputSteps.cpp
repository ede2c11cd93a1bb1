// The steps that play input: clicks, keys, typing, choices in a dropdown, touches and taps.
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace Platform {

// Each step is a lambda stored under its word; it returns an empty string when it succeeded and
// otherwise the message of what went wrong. The lambdas hold `this`, so the runner must stay in
// place for as long as its steps can run. Steps that look at a result run frames themselves; "key"
// and "touch" only queue their event, which takes effect in the frames that follow.
void ScenarioRunner::addInputSteps()
{
    m_steps["click"] = [this](auto const& w) -> std::string {
        // The count takes in the step's own word: "click NAME" is 2 words, with the name in w[1].
        if (auto e = need(w, 2, "click NAME"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        return pressAt(*o);
    };
    m_steps["key"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 2, "key Escape|Backspace"); !e.empty())
            return e;
        InputEvent e { InputEvent::Type::KeyDown };
        if (w[1] == "Escape")
            e.key = Key::Escape;
        else if (w[1] == "Backspace")
            e.key = Key::Backspace;
        else if (w[1] == "Return")
            e.key = Key::Return;
        else
            return "unknown key " + w[1] + " (Escape, Backspace or Return)";
        m_engine.queueInput(e);
        return {};
    };
    m_steps["type"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 3, "type NAME TEXT"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        auto* field = o->get<InputField>();
        if (!field)
            return describe(*o) + " is not an input field";
        // Focus as a finger does, then the text arrives as one committed input, as a
        // keyboard's input method delivers it, and Return ends the editing.
        if (auto e = pressAt(*o); !e.empty())
            return e;
        // Queued text names no field, so without this check it could land in whichever field holds
        // the focus.
        if (m_engine.focus() != field)
            return describe(*o) + " did not take the keyboard focus";
        // Emptied first, so that the comparison at the end sees the typed text alone: a field
        // holding "ab" must not end as "abcd" after typing "cd".
        field->setText({});
        // Key::Escape only fills the key's place ahead of the text in this positional list; the
        // type makes it a text event. Text and Return get a frame each, so that the text is in
        // before the editing ends.
        m_engine.queueInput({ InputEvent::Type::Text, 0, {}, Key::Escape, w[2] });
        runFrames(1);
        m_engine.queueInput({ InputEvent::Type::KeyDown, 0, {}, Key::Return });
        runFrames(1);
        if (field->text() != w[2])
            return describe(*o) + " holds \"" + field->text() + "\" after typing \"" + w[2] + "\"";
        return {};
    };
    m_steps["select"] = [this](auto const& w) -> std::string {
        if (auto e = need(w, 3, "select NAME INDEX"); !e.empty())
            return e;
        std::string error;
        Object* o = resolve(w[1], error);
        if (!o)
            return error;
        auto* dropdown = o->get<Dropdown>();
        if (!dropdown)
            return describe(*o) + " is not a dropdown";
        // Checked before anything is pressed, so that a wrong index leaves the list closed. With
        // three options 0 to 2 pass, while "3", "-1" and "x" are refused.
        auto index = Numbers::parseInt(w[2]);
        int count = static_cast<int>(dropdown->options().size());
        if (!index || *index < 0 || *index >= count)
            return describe(*o) + " has options 0 to " + std::to_string(count - 1) + "; " + w[2]
                + " is not one of them";
        // Open the list and tap the option, scrolled into view, as a finger would.
        if (auto e = pressAt(*o); !e.empty())
            return e;
        auto row = dropdown->revealOption(*index);
        if (!row)
            return describe(*o) + " did not open its list";
        // Landing and lift share one id and one point, so that they make a tap and not a drag.
        int id = freeFingerId();
        Vec2 screen = m_engine.canvasToScreen(row->center());
        m_engine.queueInput({ InputEvent::Type::TouchDown, id, screen });
        runFrames(1);
        // Taken before the lift, because the frame after it may destroy the dropdown. The plain
        // pointers `o` and `dropdown` cannot tell that, so neither may be used until this handle
        // has been asked.
        auto chosen = dropdown->weak<Dropdown>();
        m_engine.queueInput({ InputEvent::Type::TouchUp, id, screen });
        runFrames(1);
        // A choice may load another scene, which takes the dropdown with it.
        if (!chosen.get())
            return {};
        if (dropdown->value() != *index)
            return describe(*o) + " shows option " + std::to_string(dropdown->value()) + ", not " + w[2];
        return {};
    };
    m_steps["touch"] = [this](auto const& given) -> std::string {
        // A copy, since takeOffset takes the optional +MS word out of the list: "touch down 1 300
        // 200 +5" is left with the five words counted below. Without an offset `at` stays empty,
        // and so does the event's time.
        std::vector<std::string> w = given;
        std::optional<double> at;
        if (auto e = takeOffset(w, at); !e.empty())
            return e;
        if (w.size() < 3)
            return "expected: touch down|move ID X Y, or touch up ID";
        auto id = Numbers::parseInt(w[2]);
        if (!id)
            return "the finger id must be a whole number";
        if (w[1] == "up") {
            if (w.size() != 3)
                return "expected: touch up ID";
            // "up" takes no coordinates: the finger lifts where its last down or move put it.
            InputEvent e { InputEvent::Type::TouchUp, *id, m_fingerAt[*id] };
            e.time = at;
            m_engine.queueInput(e);
            // Removes every entry of this id, so a finger put down twice is also let go by one
            // "up".
            std::erase(m_heldFingers, *id);
            return {};
        }
        double x, y;
        // The order matters: x and y have no value until parseNumber succeeds, and a failure
        // returns before they are read.
        if (w.size() != 5 || !parseNumber(w[3], x) || !parseNumber(w[4], y))
            return "expected: touch down|move ID X Y with X and Y in screen pixels";
        Vec2 p { static_cast<float>(x), static_cast<float>(y) };
        InputEvent e { InputEvent::Type::TouchMove, *id, p };
        e.time = at;
        m_fingerAt[*id] = p;
        if (w[1] == "down") {
            e.type = InputEvent::Type::TouchDown;
            m_heldFingers.push_back(*id);
        } else if (w[1] != "move") {
            return "touch takes down, move or up";
        }
        // No frame is run, so several touch steps in a row can put fingers down within the same
        // frame.
        m_engine.queueInput(e);
        return {};
    };
    m_steps["tap"] = [this](auto const& given) -> std::string {
        std::vector<std::string> w = given;
        std::optional<double> at;
        if (auto e = takeOffset(w, at); !e.empty())
            return e;
        if (auto e = need(w, 3, "tap X Y [+MS]"); !e.empty())
            return e;
        double x, y;
        if (!parseNumber(w[1], x) || !parseNumber(w[2], y))
            return "tap takes X and Y in screen pixels";
        int id = freeFingerId();
        // The numbers are screen pixels already and go in as given, unlike the row's centre in
        // "select", which is converted from the canvas.
        InputEvent down { InputEvent::Type::TouchDown, id, { static_cast<float>(x), static_cast<float>(y) } };
        down.time = at;
        m_engine.queueInput(down);
        runFrames(1);
        // The lift lies as far into the next frame as the landing into its own.
        InputEvent up { InputEvent::Type::TouchUp, id, down.position };
        // With m_dt 0.02 and a landing at 1.005 the lift is stamped 1.025. Without an offset both
        // stamps stay empty.
        if (at)
            up.time = *at + m_dt;
        m_engine.queueInput(up);
        runFrames(1);
        return {};
    };
}

} // namespace Platform
