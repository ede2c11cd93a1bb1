#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"

// On a rich label: a press on one of its links opens the link's web address in the
// system browser. Only http and https addresses are opened; anything else is logged.
class OpenHyperlinks : public Platform::Component {
public:
    OpenHyperlinks();
    void awake() override;
    // The link step: the link under the point, if any, is opened.
    void abrirEnlaceEn(Platform::Vec2 canvasPoint);
};
