#pragma once

#include "platform/engine/Component.h"

// On an exercise check box: tells the exercise selection, over the message bus, that the
// box of the exercise in its object's tag changed.
class JuegoSeleccionado : public Platform::Component {
public:
    JuegoSeleccionado();
    // The new state is not sent: the screen keeps its own record of each box.
    void cbJuegos(bool activo);
};
