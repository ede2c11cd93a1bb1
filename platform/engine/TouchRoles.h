#pragma once

#include "platform/engine/Input.h"

#include <functional>
#include <limits>
#include <vector>

namespace Platform {

enum class TouchRole {
    // A fingertip being measured: it never presses the clinician's controls.
    Patient,
    // A press on a control: never measured, and the control acts when it lifts.
    Clinician,
};

// Tells, while a scene measures, the clinician's presses from the patient's fingertips.
// A touch that begins on one of the clinician's controls (a finger button, Next, the
// pause controls) is the clinician's when no other touch began within handSeconds
// before it and none begins while it is down. Every other touch is the patient's,
// also one that lands on a control together with the rest of the hand, since a hand
// lands with its fingers within a fraction of a second. A touch that is the patient's
// stays so until it lifts.
class TouchRoles {
public:
    static constexpr double handSeconds = 0.1;

    // Settles the roles for the touches of a frame, in which `now` is the time the
    // touches that began landed. `onClinicianControl` tells whether a touch that began
    // this frame landed on one of the clinician's controls.
    void update(std::vector<Touch> const& touches, double now,
        std::function<bool(Touch const&)> const& onClinicianControl);

    // The role of a finger that is down (or lifted this frame); Patient for any other.
    TouchRole role(int fingerId) const;
    bool isClinician(int fingerId) const { return role(fingerId) == TouchRole::Clinician; }
    // Whether the finger landed on one of the clinician's controls, whatever its role.
    bool beganOnControl(int fingerId) const;
    // The fingers that were the clinician's until another touch landed this frame.
    std::vector<int> const& turnedPatient() const { return m_turnedPatient; }
    // The touches that are the patient's, in the order of `touches`.
    std::vector<Touch> patientTouches(std::vector<Touch> const& touches) const;

private:
    struct Entry {
        int fingerId;
        TouchRole role;
        bool beganOnControl;
    };
    Entry const* find(int fingerId) const;

    std::vector<Entry> m_entries;
    std::vector<int> m_turnedPatient;
    double m_lastBegan { -std::numeric_limits<double>::infinity() };
};

} // namespace Platform
