#pragma once

#include "platform/engine/Component.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform
class CambioEscena;

// Fills the labels of an exercise's instruction scene from that exercise's dictionary
// text: the first part is the title, the last part but one the second label, which
// tells the clinician how the test goes.
class CambioTextosEjercicios : public Platform::Component {
public:
    // The instruction scene "S4inicio_" + id: the exercise's name, how the test goes,
    // and the button "InicioTest..." that loads the measuring scene.
    static void buildScene(Platform::Object& root, int idEjercicio);
    // The navigation handler that starts the measuring scene of the exercise.
    static char const* handlerDeInicio(int idEjercicio);

    void start() override;
    // Escape, or Backspace, leaves for the patient list, as the title bar's button does.
    void update(float dt) override;
    void CambiarTextos();

    int idEjercicio { -1 };
    std::array<Platform::Label*, 2> textos { nullptr, nullptr };
    std::vector<std::string> valores;
    // The caption of the button that starts the exercise: the hub's word for starting.
    Platform::Label* botonEmpezar { nullptr };
    // The caption of the button that passes over this exercise to the next one, so that
    // an exercise the patient cannot do never holds up the session.
    Platform::Label* botonSaltar { nullptr };
    CambioEscena* navegacion { nullptr };
};
