// One frame: input, start steps, updates, calls and routines, destruction and drawing; and
// how long the engine may sleep between frames.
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

void Engine::frame(double dt)
{
    MV_ASSERT(!m_inFrame, "Engine::frame: called from inside a frame; frames do not nest");
    if (m_waitForBackgroundWork)
        settleBackgroundWork();
    m_inFrame = true;
    // A long frame is taken as it was, so that the engine's clock keeps to the steady clock
    // the input events are stamped on; the log names it so that a run measured across a
    // stall can be recognised.
    if (dt > longFrameSeconds)
        Log::line("Engine: a frame of " + Numbers::formatFloat(static_cast<float>(dt)) + " s in the scene \""
            + m_sceneName + "\"; what the patient saw was late");
    m_deltaTime = dt;
    m_time += dt;
    ++m_frameCount;

    // First, so that the start steps already see what the worker found.
    deliverBackgroundResults();
    applyInput();
    runStartSteps();
    runUpdates(static_cast<float>(dt));
    m_contacts->step();
    runDelayedCalls();
    runRoutines(Routine::Wait::Seconds);
    // A screen that measures nothing is drawn only when something on it changed; a
    // measuring scene is drawn every frame, so that what the patient sees follows the fingers.
    m_drewLastFrame = m_renderingEnabled && (m_repaintRequested || m_measuring);
    if (m_drewLastFrame) {
        m_repaintRequested = false;
        ++m_framesDrawn;
        if (m_display) {
            paintTree(*m_display);
        } else {
            render();
            // Unless what was drawn asked for another frame.
            m_framebufferDrawn = !m_repaintRequested;
        }
        // After the frame, so that what is hidden and shown again within it keeps its picture.
        if (std::exchange(m_hiddenSinceDrawn, false)) {
            releaseHiddenLayers(*m_sceneRoot, false);
            releaseHiddenLayers(*m_persistentRoot, false);
        }
        m_sparePictures->frameDrawn(m_framesDrawn);
    }
    runRoutines(Routine::Wait::EndOfFrame);
    processDestroys();
    m_framebufferDrawn = false;
    m_inFrame = false;

    if (!m_requestedScene.empty()) {
        std::string name = std::exchange(m_requestedScene, {});
        performSceneLoad(name);
    }
}

bool Engine::idle() const
{
    if (m_drewLastFrame || m_measuring || m_repaintRequested || !m_pendingInput.empty()
        || !m_requestedScene.empty() || m_input.touchCount() > 0 || m_input.mouseButton()
        || !m_backgroundPending.empty())
        return false;
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        if (!c->m_started)
            return false;
        for (auto& r : c->m_routines) {
            if (!r.done() && r.promise().wait != Routine::Wait::Seconds)
                return false;
        }
    }
    return true;
}

std::optional<double> Engine::secondsUntilNextWake() const
{
    std::optional<double> due;
    auto earliest = [&due](double at) { due = due ? std::min(*due, at) : at; };
    for (auto const& c : m_calls) {
        if (c.target.get())
            earliest(c.due);
    }
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->isActiveAndEnabled())
            continue;
        for (auto& r : c->m_routines) {
            if (!r.done() && r.promise().wait == Routine::Wait::Seconds)
                earliest(r.promise().wakeAt);
        }
    }
    if (!due)
        return std::nullopt;
    return std::max(0.0, *due - m_time);
}

void Engine::passIdleTime(double seconds)
{
    MV_ASSERT(!m_inFrame, "Engine::passIdleTime: call it between frames");
    if (seconds > 0)
        m_time += seconds;
}

void Engine::runFrames(int count, double dt)
{
    for (int i = 0; i < count; ++i)
        frame(dt);
}

void Engine::applyInput()
{
    auto events = std::exchange(m_pendingInput, {});
    // An event without a stamp of its own happened, as far as anyone can tell, at this tick.
    for (auto& e : events) {
        if (!e.time)
            e.time = m_time;
    }
    // Every press, drag, key and typed letter may change what shows.
    if (!events.empty())
        m_repaintRequested = true;
    m_input.applyFrame(events);
    if (m_input.keyDown(Key::Escape)) {
        std::vector<Weak<Component>> all;
        collectComponents(*m_sceneRoot, all);
        collectComponents(*m_persistentRoot, all);
        for (auto& w : all) {
            auto* c = w.get();
            if (c && c->m_started && c->isActiveAndEnabled() && c->takeBackKey()) {
                m_input.takeKey(Key::Escape);
                break;
            }
        }
    }
    m_touchRoles.update(m_input.touches(), m_time, [this](Touch const& t) {
        auto* target = m_pointer->pressTargetAt(screenToCanvas(t.position));
        return target && !target->pressedByPatient();
    });
    m_pointer->route(m_input, events, m_measuring ? &m_touchRoles : nullptr);
}

std::vector<Touch> Engine::patientTouches() const
{
    if (!m_measuring)
        return m_input.touches();
    return m_touchRoles.patientTouches(m_input.touches());
}

bool Engine::sceneMeasures() const
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    return std::any_of(all.begin(), all.end(), [](auto const& w) {
        auto* c = w.get();
        return c && c->isActiveAndEnabled() && c->measures();
    });
}

void Engine::runStartSteps()
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || c->m_started || !c->isActiveAndEnabled() || c->object().pendingDestroy())
            continue;
        c->m_started = true;
        c->start();
        m_repaintRequested = true;
    }
}

void Engine::runUpdates(float dt)
{
    std::vector<Weak<Component>> all;
    collectComponents(*m_sceneRoot, all);
    collectComponents(*m_persistentRoot, all);
    bool measuring = false;
    for (auto& w : all) {
        auto* c = w.get();
        if (!c || !c->m_started || !c->isActiveAndEnabled() || c->object().pendingDestroy())
            continue;
        measuring = measuring || c->measures();
        c->update(dt);
    }
    m_measuring = measuring;
}

} // namespace Platform
