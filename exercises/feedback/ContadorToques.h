#pragma once

#include "platform/engine/Component.h"

#include <vector>

namespace Platform {
class Label;
}

// A label with the number of single-finger taps that ended within the last second.
class ContadorToques : public Platform::Component {
public:
    void update(float dt) override;

    std::vector<float> taps;
    float tapsPerSecond { 0 };
    Platform::Label* Textotoques { nullptr };
};
