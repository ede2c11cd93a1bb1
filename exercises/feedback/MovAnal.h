#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Image;
}

// A button picture that flashes its pressed sprite for a tenth of a second on every
// press.
class MovAnal : public Platform::Component {
public:
    MovAnal();
    void start() override;

    void SetImage1();
    void SetImage2();

    Platform::Image* myImageComponent { nullptr };
    std::string constante;
    std::string cambio;
};
