#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <array>
#include <functional>

namespace Platform {

// A trigger box in the world: a size, a centre and a turn about the z axis. Every frame,
// after the frame steps, the engine finds which boxes of different objects overlap and
// tells the components of both objects when a contact begins and when it ends, through
// the methods bound as Contacts::beganMethod and Contacts::endedMethod.
class BoxCollider : public Component {
public:
    // Decides, each frame, whether an overlap with the other box counts as a contact.
    using Filter = std::function<bool(BoxCollider const& other)>;

    void awake() override;

    Vec2 center() const { return m_center; }
    void setCenter(Vec2 world) { m_center = world; }
    Vec2 size() const { return m_size; }
    void setSize(Vec2 size) { m_size = size; }
    // Degrees, counter-clockwise.
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }

    // The box now stands for something else (a segment laid between other points): an
    // overlap that lasts through the change ends, and begins again as a new contact.
    void renew() { ++m_generation; }
    unsigned generation() const { return m_generation; }

    void setFilter(Filter filter) { m_filter = std::move(filter); }
    bool accepts(BoxCollider const& other) const { return !m_filter || m_filter(other); }

    // Whether the box takes part in contacts now: in a live scene, shown and switched on.
    bool takesPart() const;
    std::array<Vec2, 4> corners() const;
    bool overlaps(BoxCollider const& other) const;

private:
    Vec2 m_center;
    Vec2 m_size { 1, 1 };
    float m_rotation { 0 };
    Filter m_filter;
    unsigned m_generation { 0 };
};

} // namespace Platform
