#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <memory>

namespace Platform {
class Object;
}
class Grafomotricidad;

// A diagnostic overlay: the deviation in pixels of every tenth cell of the field,
// written at the cell's place on the screen. The scene includes it only when the
// setting "grafoGrid" is 1.
class Grid : public Platform::Component {
public:
    static constexpr int pasos = 10;
    // The cells of every field the test accepts.
    static constexpr int columnas = 160;
    static constexpr int filas = 120;

    void start() override;

    Grafomotricidad* grafo { nullptr };
    // Makes one label of the overlay under the given parent.
    std::function<Platform::Object&(Platform::Object& parent)> textGrid;

private:
    Platform::Routine construir();
};
