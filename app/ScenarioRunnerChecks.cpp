// The steps that check the screen: screenshots and expectations.
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace Platform {

namespace {

// Prefers the object's own label and otherwise takes one from its children, as for a control whose
// caption is a child object. Null when there is neither.
Label* labelOf(Object& o)
{
    if (auto* l = o.get<Label>())
        return l;
    return o.getInChildren<Label>();
}

} // namespace

// Registers the steps that only look. They run no frame, so they judge the state that earlier
// steps left; input still queued has not taken effect yet.
void ScenarioRunner::addCheckSteps()
{
    m_steps["screenshot"] = [this](auto const& w) -> std::string {
        if (w.size() == 3 && w[1] == "window") {
            if (!m_windowCapture)
                return "screenshot window needs a window: run with --window";
            if (!m_windowCapture(w[2]))
                return "cannot write " + w[2];
            // The check reads the layout at the window's size, which is what it shows.
            return unreadableText();
        }
        if (w.size() != 2)
            return "expected: screenshot FILE.png or screenshot window FILE.png";
        // The frame as it is now, drawn afresh so that a capture never lags the state.
        m_engine.render();
        if (!m_engine.saveScreenshot(w[1]))
            return "cannot write " + w[1];
        // Every screen a scenario looks at is also read as a clinician reads it.
        return unreadableText();
    };
    // The kinds that need no object are answered first; the rest share one lookup of the name in
    // the third word.
    m_steps["expect"] = [this](auto const& w) -> std::string {
        if (w.size() < 2)
            return "expected: expect "
                   "scene|text|contains|visible|hidden|interactable|disabled|width|readable|quit "
                   "...";
        auto const& what = w[1];
        if (what == "quit")
            return m_engine.services().quitRequested() ? std::string {} : "the application has not quit";
        if (what == "readable") {
            if (w.size() != 2)
                return "expected: expect readable";
            return unreadableText();
        }
        if (what == "scene") {
            if (w.size() != 3)
                return "expected: expect scene NAME";
            return m_engine.sceneName() == w[2]
                ? std::string {}
                : "the loaded scene is \"" + m_engine.sceneName() + "\", not \"" + w[2] + "\"";
        }
        if (w.size() < 3)
            return "expect " + what + " needs a NAME";
        std::string error;
        Object* o = resolve(w[2], error);
        // Must come before the null check: an @HANDLER lookup skips inactive objects, so a hidden
        // control comes back as null, and that counts as hidden here. The lookup's error text is
        // dropped in this case.
        if (what == "hidden")
            return (!o || !o->activeInHierarchy()) ? std::string {} : describe(*o) + " is shown";
        if (!o)
            return error;
        if (what == "visible")
            return o->activeInHierarchy() ? std::string {} : describe(*o) + " is hidden";
        if (what == "width") {
            double expected = 0;
            if (w.size() != 4 || !parseNumber(w[3], expected))
                return "expected: expect width NAME PIXELS";
            if (!o->activeInHierarchy())
                return describe(*o) + " is hidden";
            // In framebuffer pixels, the unit of every length the exercises measure.
            double shown = o->box().width * m_engine.canvasScale();
            return std::abs(shown - expected) <= 1
                ? std::string {}
                : describe(*o) + " is " + Numbers::formatFloat(static_cast<float>(shown))
                    + " framebuffer pixels wide, not " + w[3];
        }
        if (what == "interactable" || what == "disabled") {
            // Takes the last press target, the same choice that pressAt makes.
            Component* control = nullptr;
            for (auto const& c : o->components()) {
                if (c->isPressTarget())
                    control = c.get();
            }
            if (!control)
                return describe(*o) + " is not a control";
            // Does not ask whether something lies over the control, so "interactable" can hold
            // where pressAt would still refuse because the control is covered.
            bool can = control->isInteractable() && control->enabled() && o->activeInHierarchy();
            if (what == "interactable")
                return can ? std::string {} : describe(*o) + " cannot be pressed";
            return !can ? std::string {} : describe(*o) + " can be pressed";
        }
        if (what == "text" || what == "contains") {
            if (w.size() != 4)
                return "expected: expect " + what + " NAME TEXT";
            // A field shows what it holds, a dropdown its chosen option, anything else its label.
            std::string shown;
            // Field and dropdown are tried before the label, since labelOf could otherwise return
            // a label that sits among their children.
            if (auto* field = o->get<InputField>())
                shown = field->text();
            else if (auto* dropdown = o->get<Dropdown>())
                shown = dropdown->selectedText();
            else if (Label* l = labelOf(*o))
                shown = l->text();
            else
                return describe(*o) + " has no label";
            // "text" compares the whole string and "contains" looks for a part, both
            // case-sensitive. With "Session 3 of 10" shown, contains "3 of" holds but text
            // "Session 3" does not.
            bool ok = what == "text" ? shown == w[3] : shown.find(w[3]) != std::string::npos;
            return ok ? std::string {}
                      : describe(*o) + " shows \"" + shown + "\""
                    + (what == "text" ? ", not \"" : ", without \"") + w[3] + "\"";
        }
        // Reached only once the name was resolved, so a misspelt kind together with a wrong name
        // reports the name first.
        return "unknown expectation \"" + what + "\"";
    };
}

} // namespace Platform
