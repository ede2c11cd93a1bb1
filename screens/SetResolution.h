#pragma once

#include "platform/engine/Component.h"

// Gives back the screen resolution that the application found at start-up, which a
// screen with ScreenSizeEdit replaced by the fixed 1620 x 1080.
class SetResolution : public Platform::Component {
public:
    void start() override;
};
