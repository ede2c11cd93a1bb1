#pragma once

#include "platform/engine/Component.h"

#include <string>

namespace Platform {
class Label;
}

// The calibration counter of one touch button: it counts the patient's taps while the
// clinician names the fingers, and once bound shows the name of its finger above it.
class ToquesCalibracion : public Platform::Component {
public:
    ToquesCalibracion();

    void Toques();
    void LimpiarToques();
    void LimpiarToquesAMedias();
    void ActivarTexto(bool a);

    Platform::Label* TextoToquesCalibracion { nullptr };
    int count { 0 };
    int queDedoEs { -1 };
    std::string textoElegido;

private:
    void placeLabel();
};
