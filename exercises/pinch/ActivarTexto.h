#pragma once

#include "platform/engine/Component.h"

namespace Platform {
class Object;
}

// Shows the two value labels of the pinch scene in place of its instructions once a
// finger has been chosen.
class ActivarTexto : public Platform::Component {
public:
    ActivarTexto();
    void activarTextos();

    Platform::Object* tDistanciaMax { nullptr };
    Platform::Object* tDistanciaMin { nullptr };
    Platform::Object* instrucciones { nullptr };
};
