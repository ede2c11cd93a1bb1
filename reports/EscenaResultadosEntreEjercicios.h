#pragma once

namespace Platform {
class Object;
}

// Builds the hub scene "S5ResultadosEntreEjercicios": the means card on the left, the
// chart or the pending repetition on the right, the navigation along the bottom and the
// confirmation that deleting asks for.
class EscenaResultadosEntreEjercicios {
public:
    static void buildScene(Platform::Object& root);
};
