#pragma once

#include "platform/engine/Component.h"

// Plays the sound of its own object, the click of the navigation buttons.
class Music : public Platform::Component {
public:
    Music();
    void Reproducir();
};
