#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Label;

// A single-line text field. A press gives it the keyboard focus; typed text, composed
// and accented characters included, goes in at the caret, Backspace removes the last
// character as the reader sees it, and Return or a press elsewhere ends the editing.
// The hint shown while it is empty is the first label among the object's children.
class InputField : public Component {
public:
    InputField();

    std::string const& text() const { return m_text; }
    // Runs the change handlers when the text differs.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // Longest text in characters; 0 for no limit.
    void setCharacterLimit(int limit) { m_characterLimit = limit; }

    void onValueChanged(std::string handler, std::function<void(std::string const&)> action);
    void onEndEdit(std::string handler, std::function<void(std::string const&)> action);
    void onSelect(std::string handler, std::function<void()> action);
    void onDeselect(std::string handler, std::function<void()> action);

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);
    bool isFocused() const { return m_focused; }
    // Takes or gives up the keyboard focus as a press or Return would.
    void activate();
    void deactivate();

    void update(float dt) override;
    void render(RenderContext&) override;
    void onDestroy() override;

    bool isPressTarget() const override { return true; }
    bool isInteractable() const override { return m_interactable; }
    void pressEnded(Vec2, bool inside) override;
    bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const override;
    void focusChanged(bool focused) override;
    void textTyped(std::string const& text) override;
    void keyTyped(Key key) override;

private:
    enum class Event {
        ValueChanged,
        EndEdit,
        Select,
        Deselect,
    };
    struct Handler {
        Event event;
        std::string name;
        std::function<void(std::string const&)> action;
    };

    void notify(Event event);
    Label* placeholder() const;

    std::string m_text;
    int m_characterLimit { 0 };
    bool m_interactable { true };
    bool m_focused { false };
    float m_blink { 0 };
    std::vector<Handler> m_handlers;
};

} // namespace Platform
