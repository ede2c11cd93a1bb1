#pragma once

#include "platform/engine/Component.h"

// On an exercise's information button: asks the exercise selection, over the message
// bus, to explain the exercise named by the tag of the button's parent.
class infoJuego : public Platform::Component {
public:
    infoJuego();
    void bInfoJuego();
};
