#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Label;
}

// A label counting whole seconds down: " 3", " 2", " 1", " 0", and "0" once the time is
// used up.
class Timer : public Platform::Component {
public:
    void start() override;
    void update(float dt) override;

    Platform::Label* contadorText { nullptr };
    float tiempo { 3 };
    // Written after the number, so that the seconds left do not read as a count.
    std::string unidad;

private:
    std::string conUnidad() const;
};
