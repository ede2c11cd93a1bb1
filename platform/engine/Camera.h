#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

#include <optional>

namespace Platform {

// The orthographic main camera: it maps screen pixels (from the lower-left corner) to
// world points and back. The world point `position` lies at the centre of the screen.
// One world unit is one framebuffer pixel unless the scene sets an orthographic size
// (half the screen's height in world units). Scenes find it as the object "Main Camera".
// World drawing goes through the canvas, so that any scale the engine draws the canvas
// at applies to the world too.
class Camera : public Component {
public:
    static constexpr char const* mainName = "Main Camera";

    // The camera on the object "Main Camera", or nullptr when the scene has none.
    static Camera* main(Engine const& engine);

    void awake() override;

    Vec2 position() const { return m_position; }
    void setPosition(Vec2 position) { m_position = position; }
    // Half the screen's height in world units; the width follows the screen's aspect.
    void setOrthographicSize(float halfHeight);
    std::optional<float> orthographicSize() const { return m_orthographicSize; }

    // World units per framebuffer pixel at the current resolution.
    float unitsPerPixel() const;
    Vec2 screenToWorld(Vec2 screenPixels) const;
    Vec2 worldToScreen(Vec2 world) const;
    float worldToPixels(float worldLength) const { return worldLength / unitsPerPixel(); }
    // For drawing: world points and lengths in canvas units.
    Vec2 worldToCanvas(Vec2 world) const;
    float worldToCanvasLength(float worldLength) const;

private:
    Vec2 screenCentre() const;

    Vec2 m_position;
    std::optional<float> m_orthographicSize;
};

} // namespace Platform
