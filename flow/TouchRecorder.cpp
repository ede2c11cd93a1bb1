/*
 * Turns the engine's input events into timed touch samples and quality counts for one run. The
 * calls start, frame and stop all go through keepEvents, which takes a frame's events once,
 * whichever call comes first. The finger count and the two finger lists carry over between frames,
 * so a touch is judged from its landing to its lift. After stop nothing more is kept until clear
 * resets the recorder.
 */
#include "flow/TouchRecorder.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

#include <algorithm>

using Platform::InputEvent;

namespace {

// The pause control and the pause window's buttons; their objects carry these names.
bool pausesTheRun(Platform::Engine& engine, Platform::Vec2 screen)
{
    auto* target = engine.pressTargetAt(engine.screenToCanvas(screen));
    // The press may land on a child of the named object, so its parents are searched too.
    for (auto* o = target ? &target->object() : nullptr; o; o = o->parent()) {
        if (o->name() == "bPause" || o->name() == "VentanaPAusa")
            return true;
    }
    return false;
}

} // namespace

void TouchRecorder::start(Platform::Engine& engine, double start)
{
    if (m_started)
        return;
    m_started = true;
    m_start = start;
    m_end.reset();
    keepEvents(engine);
}

void TouchRecorder::stop(Platform::Engine& engine, double end)
{
    if (!m_started || m_end)
        return;
    keepEvents(engine);
    m_end = end;
    // The collector may have kept this frame before the scene ended the run.
    double const last = (end - m_start) * 1000;
    // Sample times are milliseconds since m_start: a run from 2.0 s to 5.0 s keeps a sample at
    // 3000 and drops one at 3001.
    std::erase_if(m_log.samples, [last](TouchSample const& s) { return s.t > last; });
}

void TouchRecorder::frame(Platform::Engine& engine)
{
    if (!m_started || m_end || !engine.measuring())
        return;
    double const ms = engine.deltaTime() * 1000;
    if (ms > RunQuality::stallMs) {
        ++m_log.quality.stalledFrames;
        m_log.quality.longestStallMs = std::max(m_log.quality.longestStallMs, ms);
    }
    keepEvents(engine);
}

void TouchRecorder::keepEvents(Platform::Engine& engine)
{
    if (engine.frameCount() == m_lastFrame)
        return;
    m_lastFrame = engine.frameCount();
    for (auto const& e : engine.input().events()) {
        TouchSample::Phase phase;
        switch (e.type) {
        case InputEvent::Type::TouchDown:
            phase = TouchSample::Phase::Down;
            break;
        case InputEvent::Type::TouchMove:
            phase = TouchSample::Phase::Move;
            break;
        case InputEvent::Type::TouchUp:
        case InputEvent::Type::TouchCancel:
            phase = TouchSample::Phase::Up;
            break;
        default:
            continue;
        }
        double const at = e.time.value_or(engine.time());
        if (at < m_start || (m_end && at > *m_end))
            continue;
        auto const& roles = engine.touchRoles();
        if (phase == TouchSample::Phase::Down) {
            // With ten fingers down, an eleventh goes into m_leftOut instead of the count, so its
            // lift must not lower the count either. Its samples are still recorded below.
            if (m_fingersDown >= fingerLimit) {
                m_leftOut.push_back(e.fingerId);
                ++m_log.quality.ignoredTouches;
            } else {
                ++m_fingersDown;
                // During the clinician's turn only a press that pauses or continues the run can
                // become an ignored touch.
                if (roles.beganOnControl(e.fingerId)
                    && (!m_clinicianTurn || pausesTheRun(engine, e.position)))
                    m_onControl.push_back(e.fingerId);
            }
        } else if (phase == TouchSample::Phase::Up) {
            if (auto it = std::find(m_leftOut.begin(), m_leftOut.end(), e.fingerId); it != m_leftOut.end()) {
                m_leftOut.erase(it);
            } else {
                // A finger that landed before m_start was never counted, yet its lift arrives
                // here; the floor stops the count from going negative.
                m_fingersDown = std::max(0, m_fingersDown - 1);
                // Whether a press on a control was the clinician's is settled by its lift:
                // a touch landing while it is down makes it one of the patient's fingers.
                if (auto it = std::find(m_onControl.begin(), m_onControl.end(), e.fingerId);
                    it != m_onControl.end()) {
                    m_onControl.erase(it);
                    if (roles.isClinician(e.fingerId))
                        ++m_log.quality.ignoredTouches;
                }
            }
        }
        m_log.samples.push_back({ e.fingerId, phase, e.position.x, e.position.y, (at - m_start) * 1000,
            e.pressure, e.contactSize });
    }
}

void TouchRecorder::noteFingertips(int count)
{
    auto& tips = m_log.quality.fingertips;
    // Keeps the highest count seen: 3 followed by 2 stays 3.
    tips = std::max(tips.value_or(0), count);
}

void TouchRecorder::setDensity(float density, bool measured)
{
    m_log.quality.density = density;
    m_log.quality.densityMeasured = measured;
}

void TouchRecorder::clear()
{
    *this = TouchRecorder {};
}
