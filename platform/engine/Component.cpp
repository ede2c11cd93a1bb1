/*
 * Links a component to its object and, through it, to the engine for named methods, delayed calls,
 * routines and repaints. engine() asserts a live scene, so steps that may run earlier, such as
 * repaint() and cancelInvokes(), ask isAttached() first. A method must be bound before invoke()
 * names it, because the name is checked at once.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"

namespace Platform {

Component::~Component() = default;

Engine& Component::engine() const
{
    MV_ASSERT(m_object && m_object->isAttached(),
        "Component::engine: the component is not in a live scene yet; use it from awake() or later");
    return m_object->engine();
}

bool Component::isAttached() const
{
    return m_object && m_object->isAttached();
}

bool Component::isActiveAndEnabled() const
{
    return m_enabled && m_object && m_object->activeInHierarchy();
}

void Component::bind(std::string name, std::function<void()> method)
{
    m_methods[std::move(name)] = std::move(method);
}

void Component::bindWithArgument(std::string name, std::function<void(void const*)> method)
{
    m_argumentMethods[std::move(name)] = std::move(method);
}

bool Component::hasMethod(std::string const& name) const
{
    return m_methods.contains(name) || m_argumentMethods.contains(name);
}

bool Component::callMethod(std::string const& name, void const* argument)
{
    if (auto it = m_argumentMethods.find(name); it != m_argumentMethods.end()) {
        // A copy is called, so a method that binds its own name again does not replace the
        // function while it runs.
        auto method = it->second;
        method(argument);
        return true;
    }
    if (auto it = m_methods.find(name); it != m_methods.end()) {
        auto method = it->second;
        method();
        return true;
    }
    return false;
}

void Component::invoke(std::string const& name, double seconds)
{
    if (!hasMethod(name)) {
        engine().reportMistake("Component::invoke: no method is bound as \"" + name
            + "\"; bind it in the component's constructor before calling it by name");
        return;
    }
    engine().scheduleCall(weak(), name, seconds);
}

void Component::cancelInvokes()
{
    if (isAttached())
        engine().cancelCalls(*this);
}

void Component::startRoutine(Routine routine)
{
    if (routine.done())
        return;
    // Like any routine, it runs at once until it first waits.
    routine.resume();
    if (!routine.done()) {
        // A wait of 2 seconds begun at time 10 wakes at 12. Before the component is attached there
        // is no clock to read, so the frame is -1 and wakeAt holds the bare seconds.
        routine.promise().suspendedFrame = isAttached() ? engine().frameCount() : -1;
        if (routine.promise().wait == Routine::Wait::Seconds)
            routine.promise().wakeAt
                = isAttached() ? engine().time() + routine.promise().seconds : routine.promise().seconds;
        m_routines.push_back(std::move(routine));
    }
}

void Component::stopAllRoutines()
{
    m_routines.clear();
}

void Routine::promise_type::unhandled_exception()
{
    // Returning from here takes the coroutine to its final suspend point, so the exception does
    // not reach whoever resumed it.
    Log::line("Routine: an exception left a routine; it has been stopped");
}

} // namespace Platform

namespace Platform {

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // What it drew comes or goes.
    repaint();
}

void Component::repaint()
{
    // A layer above may hold a picture of this object, so its box is marked as changed there; a
    // new frame alone would show the old picture again.
    if (m_object && m_object->underLayer())
        m_object->invalidateLayers(m_object->box());
    if (isAttached())
        engine().requestRepaint();
}

} // namespace Platform
