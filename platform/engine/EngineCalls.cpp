// Calls scheduled by name after a delay, and routines resumed at their phase of the frame.
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <QImage>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Platform {

// The due time is absolute on the engine's clock: 0.3 s asked for at 2.0 falls due at 2.3.
void Engine::scheduleCall(Weak<Component> target, std::string name, double seconds)
{
    // Counts the target's entries in m_calls, so that cancelCalls() can skip the search when there
    // are none.
    if (auto* c = target.get())
        ++c->m_pendingCalls;
    m_calls.push_back({ std::move(target), std::move(name), m_time + seconds, m_callOrder++ });
}

void Engine::cancelCalls(Component& target)
{
    if (target.m_pendingCalls == 0)
        return;
    std::erase_if(m_calls, [&](DelayedCall const& c) { return c.target.get() == &target; });
    target.m_pendingCalls = 0;
}

void Engine::forgetComponent(Component& component)
{
    cancelCalls(component);
    component.stopAllRoutines();
}

// Due calls are sorted out of m_calls before the first one runs, so a call may schedule or cancel
// others without disturbing the loop. Entries whose target is gone are dropped on the way.
void Engine::runDelayedCalls()
{
    // Calls scheduled by a call that runs now wait for a later frame.
    std::vector<DelayedCall> due;
    std::vector<DelayedCall> later;
    // A tolerance keeps a 0.3 s delay at 60 Hz from slipping a frame through rounding.
    double const now = m_time + 1e-9;
    for (auto& c : m_calls) {
        auto* target = c.target.get();
        if (!target)
            continue;
        if (c.due <= now) {
            // Lowered as the entry leaves m_calls, to keep the count equal to what is still
            // queued.
            --target->m_pendingCalls;
            due.push_back(std::move(c));
        } else {
            later.push_back(std::move(c));
        }
    }
    m_calls = std::move(later);
    // std::sort is not stable, so the scheduling number decides between calls due at the same
    // moment: the first scheduled runs first.
    std::sort(due.begin(), due.end(),
        [](auto const& a, auto const& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& call : due) {
        // Looked up again, since an earlier call in this loop may have destroyed the target.
        auto* c = call.target.get();
        if (!c || c->object().pendingDestroy())
            continue;
        m_repaintRequested = true;
        if (!c->callMethod(call.name))
            reportMistake(
                "Engine: the delayed call \"" + call.name + "\" reached a component that has no such method");
    }
}

// frame() runs this twice: the Seconds phase before drawing, which also resumes NextFrame waits,
// and the EndOfFrame phase after it.
void Engine::runRoutines(Routine::Wait phase)
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    double const now = m_time + 1e-9;
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        // Resume only routines that were waiting when this phase began.
        size_t count = c->m_routines.size();
        for (size_t i = 0; i < count && i < c->m_routines.size(); ++i) {
            auto* comp = w.get();
            if (!comp)
                break;
            auto& r = comp->m_routines[i];
            if (r.done())
                continue;
            auto& p = r.promise();
            bool ready = false;
            // A routine suspended in frame 10 with NextFrame fails this test for the rest of frame
            // 10 and resumes in frame 11.
            if (phase == Routine::Wait::Seconds)
                ready = (p.wait == Routine::Wait::NextFrame && p.suspendedFrame < m_frameCount)
                    || (p.wait == Routine::Wait::Seconds && p.wakeAt <= now);
            else
                ready = p.wait == Routine::Wait::EndOfFrame;
            if (!ready)
                continue;
            // Cleared first, so that the value read after resume() is the wait the routine has
            // just asked for.
            p.wait = Routine::Wait::None;
            m_repaintRequested = true;
            r.resume();
            if (!w.get())
                break;
            auto& again = w.get()->m_routines[i];
            if (!again.done()) {
                again.promise().suspendedFrame = m_frameCount;
                // The wait counts from this frame's time, not from the previous wakeAt: 0.5 s
                // asked for at 5.0 wakes at 5.5.
                if (again.promise().wait == Routine::Wait::Seconds)
                    again.promise().wakeAt = m_time + again.promise().seconds;
            }
        }
        // Finished routines are removed only after the loop, so that the indexes hold while it
        // runs.
        if (auto* comp = w.get())
            std::erase_if(comp->m_routines, [](Routine const& r) { return r.done(); });
    }
}

} // namespace Platform
