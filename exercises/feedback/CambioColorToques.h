#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Image;
}

// A button picture that switches to its pressed sprite on the first press after a
// delay, and from then on takes no more presses.
class CambioColorToques : public Platform::Component {
public:
    CambioColorToques();
    void start() override;
    void update(float dt) override;

    void SetImage1();
    void SetImage2();

    Platform::Image* myImageComponent { nullptr };
    std::string constante; // the normal sprite's picture
    std::string cambio; // the pressed sprite's picture
    float tiempoPrevio { 3.12f };
};
