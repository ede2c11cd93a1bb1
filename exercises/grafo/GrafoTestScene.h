#pragma once

namespace Platform {
class Object;
}

// Builds the drawing test's scene: the model picture under the ink, the ink on the
// object "Main Camera", and over them the canvas with the finish control and the pause
// window's options at the places of their hit regions.
class GrafoTestScene {
public:
    static void buildScene(Platform::Object& root);
};
