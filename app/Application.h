#pragma once

#include <memory>
#include <string>

namespace Platform {
class Engine;
class Services;
} // namespace Platform

// One run of Marevo: the services, the engine with every scene registered, and the
// first scene loaded. Used by main() and by tests that drive whole flows.
class Application {
public:
    struct Options {
        std::string dataFolder;
        std::string resourcesFolder;
        bool offscreen { true };
        // What the run is shown on, for the log's first line.
        std::string screen { "no window" };
    };

    explicit Application(Options options);
    ~Application();

    Platform::Engine& engine() { return *m_engine; }
    Platform::Services& services() { return *m_services; }

    static std::string defaultResourcesFolder();

private:
    std::unique_ptr<Platform::Services> m_services;
    std::unique_ptr<Platform::Engine> m_engine;
};
