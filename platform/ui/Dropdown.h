#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Weak.h"
#include "platform/ui/HandlerList.h"
#include "platform/ui/Theme.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

class DropdownList;
class Object;

// A choice among options. A press opens the list of options over the whole scene;
// a finger scrolls it and a tap chooses. A change of the chosen option, by the list or
// by code, runs the handlers with its index.
class Dropdown : public Component {
public:
    Dropdown();
    ~Dropdown() override;

    std::vector<std::string> const& options() const { return m_options; }
    // Empties the list and goes back to the first position, without running the handlers.
    void clearOptions();
    void addOption(std::string option);
    void addOptions(std::vector<std::string> const& options);

    int value() const { return m_value; }
    // Chooses an option (clamped to the list); runs the handlers when the choice changes.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The text of the chosen option, "" when there are no options.
    std::string selectedText() const;

    // Option 0 stands for "nothing chosen yet" and is drawn as a hint.
    void setFirstOptionIsPlaceholder(bool placeholder) { m_placeholder = placeholder; }
    // The option the list opens on while nothing is chosen yet, so that a long list (the
    // years of a birth date) opens near the usual choice rather than at its first entry.
    void setOpeningOption(std::optional<int> index) { m_opening = index; }

    // The size of the chosen option's text and of the list's, in canvas units.
    void setTextSize(float size) { assignAndRepaint(m_textSize, size); }
    float textSize() const { return m_textSize; }

    void onValueChanged(std::string handler, std::function<void(int)> action);

    bool interactable() const { return m_interactable; }
    void setInteractable(bool interactable);

    bool isOpen() const { return static_cast<bool>(m_list); }
    void open();
    void close();
    // Scrolls the open list so that the option shows and returns its box in canvas units;
    // none when the list is closed or there is no such option.
    std::optional<Box> revealOption(int index);

    bool isPressTarget() const override { return true; }
    bool isInteractable() const override { return m_interactable; }
    void pressBegan(Vec2) override;
    void pressEnded(Vec2, bool inside) override;
    bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const override;
    void render(RenderContext&) override;
    void onDestroy() override;

private:
    friend class DropdownList;

    int clamp(int index) const;

    std::vector<std::string> m_options;
    int m_value { 0 };
    bool m_placeholder { false };
    std::optional<int> m_opening;
    bool m_interactable { true };
    bool m_pressed { false };
    float m_textSize { Theme::textBody };
    HandlerList<int> m_handlers;
    Weak<Object> m_list;
};

} // namespace Platform
