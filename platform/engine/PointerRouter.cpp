/*
 * Turns a frame's touches, wheel turns and typing into calls on the components under them. route()
 * first releases fingers whose role has changed, then handles touches, wheel and typing in that
 * order. A press lives in m_presses from landing to lift and may pass from a control to a
 * container that takes drags. Presses and the focus hold their components weakly, because a
 * callback may remove them, so the pointers are fetched again after calls. Hit tests walk the
 * scene root and then the persistent root, where a later hit covers an earlier one.
 */
#include "platform/engine/PointerRouter.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

#include <algorithm>
#include <functional>

namespace Platform {

PointerRouter::PointerRouter(Engine& engine)
    : m_engine(engine)
{
}

void PointerRouter::route(Input const& input, std::vector<InputEvent> const& events, TouchRoles const* roles)
{
    // Runs before the touches, so that a finger that changed role and lifts in this same frame
    // cannot complete its press.
    if (roles)
        letGoOf(roles->turnedPatient(), input);
    // Presses on controls: a finger that lands on a control presses it, and lifting it
    // over the same control completes the press.
    for (auto const& touch : input.touches()) {
        Vec2 canvasPoint = m_engine.screenToCanvas(touch.position);
        switch (touch.phase) {
        case TouchPhase::Began: {
            auto* target = pressTargetAt(canvasPoint);
            // Landing anywhere but on the field being edited ends its editing.
            if (m_focus && m_focus.get() != target)
                setFocus(nullptr);
            // A container that takes the finger now (a list still gliding) is pressed
            // instead of the control inside it.
            for (Object* o = target ? target->object().parent() : nullptr; o; o = o->parent()) {
                // The climb does not stop at the first match: when several containers around the
                // control want the finger, the outermost gets it.
                for (auto& c : o->components()) {
                    if (c->takesDrags() && c->takesPressesNow() && c->isActiveAndEnabled())
                        target = c.get();
                }
            }
            // Judged after the containers had their say, so it is the final target that must
            // accept a patient's finger. Without roles every finger may press.
            if (target && roles && !target->pressedByPatient() && !roles->isClinician(touch.fingerId))
                target = nullptr;
            if (target) {
                m_presses.push_back({ touch.fingerId, target->weak(), canvasPoint, touch.time });
                // Set before pressBegan(), so that the target can already read the times there. At
                // landing both are the same.
                m_engine.setPressTimes({ touch.time, touch.time });
                target->pressBegan(canvasPoint);
            }
            break;
        }
        case TouchPhase::Moved:
            for (auto& p : m_presses) {
                if (p.fingerId != touch.fingerId || !p.target)
                    continue;
                handOverDrag(p, canvasPoint);
                // Fetched only now, since handOverDrag may have put a container in the control's
                // place.
                if (auto* t = p.target.get())
                    t->pressMoved(canvasPoint);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            auto it = std::find_if(m_presses.begin(), m_presses.end(),
                [&](auto const& p) { return p.fingerId == touch.fingerId; });
            if (it == m_presses.end())
                break;
            // A finger that travelled and lifted within one frame still scrolls, and
            // does not press the control it started on.
            if (handOverDrag(*it, canvasPoint)) {
                if (auto* t = it->target.get())
                    t->pressMoved(canvasPoint);
            }
            auto target = it->target;
            m_engine.setPressTimes({ it->began, touch.time });
            m_presses.erase(it);
            if (auto* t = target.get()) {
                // A press counts only if the finger lifted rather than being cancelled, the target
                // is still active, and it is still the topmost target at that point. Something
                // that opened over it meanwhile makes this false.
                bool inside = touch.phase == TouchPhase::Ended && t->isActiveAndEnabled()
                    && t->object().box().contains(canvasPoint) && pressTargetAt(canvasPoint) == t;
                t->pressEnded(canvasPoint, inside);
            }
            break;
        }
        case TouchPhase::Stationary:
            break;
        }
    }
    for (auto const& e : events) {
        if (e.type != InputEvent::Type::Wheel)
            continue;
        if (auto* target = wheelTargetAt(m_engine.screenToCanvas(e.position)))
            target->wheelScrolled(e.amount);
    }
    applyTyping(events);
}

void PointerRouter::letGoOf(std::vector<int> const& fingers, Input const& input)
{
    for (int finger : fingers) {
        auto it = std::find_if(
            m_presses.begin(), m_presses.end(), [&](auto const& p) { return p.fingerId == finger; });
        if (it == m_presses.end())
            continue;
        auto target = it->target;
        // The entry goes first, so a later lift of this finger finds no press to complete. The
        // target then hears an end that is not inside; if the finger is no longer among the
        // touches, it hears nothing.
        m_presses.erase(it);
        auto touch = std::find_if(input.touches().begin(), input.touches().end(),
            [&](Touch const& t) { return t.fingerId == finger; });
        if (auto* t = target.get(); t && touch != input.touches().end())
            t->pressEnded(m_engine.screenToCanvas(touch->position), false);
    }
}

Component* PointerRouter::wheelTargetAt(Vec2 canvasPoint) const
{
    // What a press there would reach, or the topmost container it lies in.
    Component* hit = pressTargetAt(canvasPoint);
    // The climb from the control under the pointer takes the nearest container that wants the
    // wheel. Only if there is none does the walk below search the trees by drawing order.
    for (Object* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (c->takesWheel() && c->isActiveAndEnabled())
                return c.get();
        }
    }
    Component* container = nullptr;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.activeSelf() || o.pendingDestroy() || !o.box().contains(canvasPoint))
            return;
        for (auto& c : o.components()) {
            // A component drawn later that blocks presses covers the containers found before it.
            // One that takes the wheel counts as a container even if it also blocks.
            if (c->enabled() && c->takesWheel())
                container = c.get();
            else if (c->enabled() && c->blocksPresses())
                container = nullptr;
        }
        for (auto& child : o.children())
            walk(*child);
    };
    walk(m_engine.sceneRoot());
    walk(m_engine.persistentRoot());
    return container;
}

bool PointerRouter::handOverDrag(FingerPress& press, Vec2 canvasPoint)
{
    // About 3 mm of travel turns a press into a drag.
    constexpr float dragDistance = 24;
    auto* target = press.target.get();
    // The distance is the straight line from the landing point, not the path. From (100,100), a
    // finger at (100,118) is 18 units away and still presses; at (100,130) it is 30 away and
    // drags. A target that takes drags itself keeps the finger.
    if (!target || target->takesDrags() || distance(press.start, canvasPoint) < dragDistance)
        return false;
    for (Object* o = target->object().parent(); o; o = o->parent()) {
        for (auto& c : o->components()) {
            if (!c->takesDrags() || !c->isActiveAndEnabled())
                continue;
            target->pressEnded(canvasPoint, false);
            press.target = c->weak();
            // The container starts from where the finger landed, not from where it is now, so the
            // distance travelled before the handover is not lost. Both callers follow with
            // pressMoved() at the current point.
            c->pressBegan(press.start);
            return true;
        }
    }
    return false;
}

void PointerRouter::setFocus(Component* control)
{
    Component* old = m_focus.get();
    if (old == control)
        return;
    m_focus = control ? control->weak() : Weak<Component> {};
    if (old)
        old->focusChanged(false);
    // The old control's callback may have moved the focus on or removed the new control, so it is
    // told only if it still holds the focus.
    if (control && m_focus.get() == control)
        control->focusChanged(true);
}

void PointerRouter::applyTyping(std::vector<InputEvent> const& events)
{
    for (auto const& e : events) {
        // Read again for every event, because the one before may have moved the focus; the rest of
        // the typing then goes to the new holder.
        auto* focused = m_focus.get();
        if (!focused)
            return;
        if (!focused->isActiveAndEnabled() || focused->object().pendingDestroy()) {
            setFocus(nullptr);
            return;
        }
        if (e.type == InputEvent::Type::Text)
            focused->textTyped(e.text);
        else if (e.type == InputEvent::Type::KeyDown && (e.key == Key::Backspace || e.key == Key::Return))
            focused->keyTyped(e.key);
    }
}

Component* PointerRouter::pressTargetAt(Vec2 canvasPoint) const
{
    // The last drawn is on top, so the walk keeps the last hit in drawing order.
    Component* hit = nullptr;
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.activeSelf() || o.pendingDestroy())
            return;
        bool inside = o.box().contains(canvasPoint);
        bool childrenReachable = true;
        for (auto& c : o.components()) {
            if (!c->enabled())
                continue;
            // Checked even when the point is outside the object's own box, because children may
            // reach beyond it. Only a clip keeps the walk from them.
            if (auto clip = c->clipsChildrenTo(); clip && !clip->contains(canvasPoint))
                childrenReachable = false;
            if (!inside)
                continue;
            if (c->isPressTarget())
                hit = c.get();
            else if (c->blocksPresses())
                hit = nullptr;
        }
        if (!childrenReachable)
            return;
        for (auto& child : o.children())
            walk(*child);
    };
    walk(m_engine.sceneRoot());
    walk(m_engine.persistentRoot());
    return hit;
}

} // namespace Platform
