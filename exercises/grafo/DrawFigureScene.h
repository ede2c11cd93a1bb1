#pragma once

#include "platform/engine/Component.h"

namespace Platform {
class Object;
}

// The scenes that start the drawing test at one figure ("DibujarS", "DibujarTres",
// "DibujarEspira"): they make that figure the current one and load "GrafoTest", which
// goes on from there to the figures after it.
class DrawFigureScene : public Platform::Component {
public:
    static void buildScene(Platform::Object& root, int figura);

    void start() override;

    int figura { 0 };
};
