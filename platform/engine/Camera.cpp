/*
 * Converts between screen pixels, world points and the canvas with one factor, unitsPerPixel(),
 * applied about the screen's centre. The canvas conversions pass through screen pixels first.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"

namespace Platform {

Camera* Camera::main(Engine const& engine)
{
    return engine.mainCamera();
}

void Camera::awake()
{
    // A camera on an object of another name still converts, but does not register itself as the
    // main one.
    if (object().name() == mainName)
        engine().setMainCamera(weak<Camera>());
}

void Camera::setOrthographicSize(float halfHeight)
{
    MV_ASSERT(halfHeight > 0, "Camera::setOrthographicSize: pass a positive half height in world units");
    m_orthographicSize = halfHeight;
}

float Camera::unitsPerPixel() const
{
    if (!m_orthographicSize)
        return 1;
    // A half height of 5 on a screen 1000 pixels high makes a pixel 0.01 units.
    return 2 * *m_orthographicSize / static_cast<float>(engine().screenHeight());
}

Vec2 Camera::screenCentre() const
{
    return { engine().screenWidth() * 0.5f, engine().screenHeight() * 0.5f };
}

Vec2 Camera::screenToWorld(Vec2 screenPixels) const
{
    return m_position + (screenPixels - screenCentre()) * unitsPerPixel();
}

Vec2 Camera::worldToScreen(Vec2 world) const
{
    return screenCentre() + (world - m_position) * (1 / unitsPerPixel());
}

Vec2 Camera::worldToCanvas(Vec2 world) const
{
    return engine().screenToCanvas(worldToScreen(world));
}

float Camera::worldToCanvasLength(float worldLength) const
{
    return worldToPixels(worldLength) / engine().canvasScale();
}

} // namespace Platform
