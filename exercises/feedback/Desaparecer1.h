#pragma once

#include "platform/engine/Component.h"

namespace Platform {
class Label;
}

// Hides the other instruction label of the finger-movements scene.
class Desaparecer1 : public Platform::Component {
public:
    Desaparecer1();
    void eliminarTexto2();

    Platform::Label* instrucciones2 { nullptr };
};
