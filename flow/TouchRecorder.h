#pragma once

#include "core/TouchLog.h"

#include <utility>

namespace Platform {
class Engine;
}

// Keeps the raw touches of the run being measured, every event with its own time, and
// counts what may make the run's numbers other than they seem: frames that stalled and
// touches left out. A touch is left out when ten fingers were down as it landed, or when
// it began on one of the clinician's controls while the patient alone was to touch (the
// pause control, say) and stayed the clinician's until it lifted, for then the scene
// never measured it. It starts when the
// scene's measuring begins and stops when it ends; the collector stores what it holds
// with the run, or drops it with a declined run.
class TouchRecorder {
public:
    // Fingers the scenes follow at once; one more is left out.
    static constexpr int fingerLimit = 10;

    // Measuring began at `start` (engine clock, seconds); the events of this frame from
    // that moment on are kept at once, so that it does not matter whether the collector
    // or the scene takes its frame step first. A recorder already running keeps its start.
    void start(Platform::Engine& engine, double start);
    // Measuring ended at `end`: this frame's events up to it are kept, later ones not.
    void stop(Platform::Engine& engine, double end);
    // Keeps the frame's events and its stall, once per frame, while the run measures.
    void frame(Platform::Engine& engine);
    // A touch that a scene left out for a reason of its own.
    void noteIgnored() { ++m_log.quality.ignoredTouches; }
    void noteFingertips(int count);
    // While it is the clinician's turn (choosing the next finger between two measured
    // windows, moving on from a finished figure, or all along in the scenes whose
    // clinician chooses fingers and moves on while the patient's hand measures), a press
    // on a control is part of the test and no touch left out; a press that pauses the
    // run, or continues it, still is.
    void setClinicianTurn(bool turn) { m_clinicianTurn = turn; }
    void setDensity(float density, bool measured);

    bool started() const { return m_started; }
    TouchLog const& log() const { return m_log; }
    // The log handed to a write on the worker thread, without a copy, and handed back as it
    // was when the write failed; the recorder keeps its state meanwhile.
    TouchLog takeLog() { return std::exchange(m_log, {}); }
    void restoreLog(TouchLog log) { m_log = std::move(log); }
    void clear();

private:
    void keepEvents(Platform::Engine& engine);

    TouchLog m_log;
    bool m_started { false };
    double m_start { 0 };
    std::optional<double> m_end;
    long long m_lastFrame { -1 };
    int m_fingersDown { 0 };
    // Fingers left out because ten were down when they landed, until they lift.
    std::vector<int> m_leftOut;
    // Fingers that landed on one of the clinician's controls while measuring, until they
    // lift.
    std::vector<int> m_onControl;
    bool m_clinicianTurn { false };
};
