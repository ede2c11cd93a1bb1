#pragma once

#include "platform/engine/Component.h"

namespace Platform {
class Label;
}

// Hides an instruction label of the finger-movements scene when its moment comes.
class Desaparecer : public Platform::Component {
public:
    Desaparecer();
    void eliminarTexto3();

    Platform::Label* instrucciones3 { nullptr };
};
