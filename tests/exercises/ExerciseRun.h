#pragma once

#include "app/Application.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace Testing {

// A whole application in a temporary data folder with a results collector, one
// measuring scene loaded and driven frame by frame with a fixed frame time.
struct ExerciseRun {
    TempDir dir;
    Application app { { dir.path().string(), "", true } };
    double dt { 1.0 / 60.0 };
    long long loadedAt { 0 };

    explicit ExerciseRun(std::string const& scene, double frameTime = 1.0 / 60.0)
        : dt(frameTime)
    {
        // Nothing here looks at pixels; drawing every frame would only slow the runs.
        engine().setRenderingEnabled(false);
        engine().sceneRoot().addChild("Datos").add<DatosQueGuardar>();
        EXPECT_TRUE(engine().loadSceneNow(scene));
        loadedAt = engine().frameCount();
    }

    Platform::Engine& engine() { return app.engine(); }
    DatosQueGuardar& datos() { return *engine().find("Datos")->get<DatosQueGuardar>(); }

    template<typename T> T& component(std::string const& object)
    {
        auto* o = engine().find(object);
        EXPECT_NE(o, nullptr) << object;
        return *o->get<T>();
    }
    Platform::Object& object(std::string const& name)
    {
        auto* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    std::string text(std::string const& name) { return object(name).get<Platform::Label>()->text(); }
    bool shown(std::string const& name)
    {
        auto* o = engine().find(name);
        return o && o->activeInHierarchy();
    }

    void frames(int n) { engine().runFrames(n, dt); }
    // Runs up to the frame before `frame`, counted from 1 after the load, so that input
    // queued next takes effect in that frame.
    void runTo(int frame) { frames(frame - 1 - static_cast<int>(engine().frameCount() - loadedAt)); }
    // Runs frames until the scene has run for the given seconds in all.
    void runUntil(double seconds)
    {
        while (engine().timeSinceSceneLoad() + dt * 0.5 < seconds)
            engine().frame(dt);
    }

    void down(int finger, Platform::Vec2 screen)
    {
        engine().queueInput({ Platform::InputEvent::Type::TouchDown, finger, screen });
    }
    void up(int finger) { engine().queueInput({ Platform::InputEvent::Type::TouchUp, finger }); }
    void key(Platform::Key key)
    {
        Platform::InputEvent e { Platform::InputEvent::Type::KeyDown };
        e.key = key;
        engine().queueInput(e);
    }
    // One finger down for a frame, then up for a frame.
    void tap(Platform::Vec2 screen, int finger = 0)
    {
        down(finger, screen);
        frames(1);
        up(finger);
        frames(1);
    }
    // The clinician's press on a control: it begins more than 0.1 s after the last touch
    // landed (7 frames), so that it is not taken for a finger of the hand.
    void press(Platform::Vec2 screen, int finger = 9)
    {
        frames(7);
        tap(screen, finger);
    }
    void press(std::string const& control, int finger = 9) { press(centreOf(control), finger); }
    // The centre of an object in screen pixels.
    Platform::Vec2 centreOf(std::string const& name)
    {
        return engine().canvasToScreen(object(name).box().center());
    }
};

} // namespace Testing
