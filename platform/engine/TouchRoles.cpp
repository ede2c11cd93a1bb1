/*
 * Keeps one entry for each finger that is down and settles from a frame's touches whose finger it
 * is. update() drops the entries of fingers that are gone, turns clinician presses into patient
 * touches when another finger lands, and then enters the new touches. The queries only read what
 * update() left, so it has to run before them in each frame.
 */
#include "platform/engine/TouchRoles.h"

#include <algorithm>

namespace Platform {

namespace {

bool lifting(Touch const& t)
{
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

} // namespace

void TouchRoles::update(std::vector<Touch> const& touches, double now,
    std::function<bool(Touch const&)> const& onClinicianControl)
{
    m_turnedPatient.clear();
    // An entry outlives the frame in which its finger lifts, because that touch is still listed.
    // An id listed as Began loses its old entry, so a reused id gets a fresh role.
    std::erase_if(m_entries, [&](Entry const& e) {
        return std::none_of(touches.begin(), touches.end(),
            [&](Touch const& t) { return t.fingerId == e.fingerId && t.phase != TouchPhase::Began; });
    });

    int began = 0;
    for (auto const& t : touches)
        began += t.phase == TouchPhase::Began ? 1 : 0;
    if (began == 0)
        return;

    // A touch that lands while a press is down makes that press part of a hand. One
    // lifting in this frame had its press completed first, so it keeps its role.
    for (auto& e : m_entries) {
        if (e.role != TouchRole::Clinician)
            continue;
        auto t = std::find_if(
            touches.begin(), touches.end(), [&](Touch const& t) { return t.fingerId == e.fingerId; });
        if (t != touches.end() && !lifting(*t)) {
            e.role = TouchRole::Patient;
            m_turnedPatient.push_back(e.fingerId);
        }
    }

    // Touches landing in the same frame landed together.
    bool const alone = began == 1 && now - m_lastBegan > handSeconds;
    for (auto const& t : touches) {
        if (t.phase != TouchPhase::Began)
            continue;
        bool const onControl = onClinicianControl(t);
        m_entries.push_back(
            { t.fingerId, onControl && alone ? TouchRole::Clinician : TouchRole::Patient, onControl });
    }
    // Reached only when a touch began. After one at 5.00 s, a control touched at 5.05 is the
    // patient's, while one touched alone at 5.20 is the clinician's.
    m_lastBegan = now;
}

TouchRoles::Entry const* TouchRoles::find(int fingerId) const
{
    auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [&](Entry const& e) { return e.fingerId == fingerId; });
    return it == m_entries.end() ? nullptr : &*it;
}

TouchRole TouchRoles::role(int fingerId) const
{
    auto const* e = find(fingerId);
    return e ? e->role : TouchRole::Patient;
}

bool TouchRoles::beganOnControl(int fingerId) const
{
    auto const* e = find(fingerId);
    return e && e->beganOnControl;
}

std::vector<Touch> TouchRoles::patientTouches(std::vector<Touch> const& touches) const
{
    std::vector<Touch> out;
    out.reserve(touches.size());
    for (auto const& t : touches) {
        if (role(t.fingerId) == TouchRole::Patient)
            out.push_back(t);
    }
    return out;
}

} // namespace Platform
