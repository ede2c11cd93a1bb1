#pragma once

namespace Platform {
class Object;
}

// Builds the session results scene "S9resultados": the header with the way back, the
// session selector and the way to the start screen; the four tabs and their pages; the
// bar of exports along the bottom.
class ResultsScene {
public:
    static void buildScene(Platform::Object& root);
};
