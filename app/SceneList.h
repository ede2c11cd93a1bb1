#pragma once

#include <string>
#include <vector>

namespace Platform {
class Engine;
}

// The scenes of the application in their fixed order, and the builders of those that
// exist. Positions never shift: a scene not built yet keeps its place in the list.
class SceneList {
public:
    static std::vector<std::string> names();
    static void registerAll(Platform::Engine& engine);
    // The pictures, as resource paths, that screens show as they open: decoded ahead at
    // start-up so that a change of screen never waits for them.
    static std::vector<std::string> picturesShownFirst();
};
