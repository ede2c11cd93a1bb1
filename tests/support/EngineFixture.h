/*
 * Sets up an engine on its own services and folder, so that a test only registers scenes, loads
 * one and advances it.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Theme.h"
#include "support/TestSupport.h"

#include <memory>

namespace Testing {

// A real engine over real services in a temporary data folder.
struct EngineFixture {
    // Members are destroyed in reverse order: the engine goes before the services it refers to,
    // and the folder last.
    TempDir dir;
    std::unique_ptr<Platform::Services> services;
    std::unique_ptr<Platform::Engine> engine;

    EngineFixture()
    {
        services = std::make_unique<Platform::Services>(
            Platform::Services::Options { dir.path().string(), MAREVO_ASSETS_DIR, true });
        engine = std::make_unique<Platform::Engine>(*services);
        engine->setClearColor(Platform::Theme::background());
    }

    void frames(int n, double dt = 1.0 / 60.0) { engine->runFrames(n, dt); }
};

} // namespace Testing
