#pragma once

#include "platform/engine/Component.h"

#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

// The start screen: language, the way to the patient list, quitting, the research
// group's page and the screen-size panel. Arriving here ends any session in progress.
class Slogin : public Platform::Component {
public:
    static void buildScene(Platform::Object& root);

    Slogin();
    void start() override;

    void Castellano();
    void Ingles();
    void bSbuscarUsuario();
    void Quit();
    void Logo();
    void toggleSizes();
    // The next arrival on this screen opens the screen-size panel, for a scene that
    // cannot measure without a screen size.
    static void openSizesOnArrival();
    void CambiarTextos();

    std::vector<Platform::Label*> tTextos;
    Platform::Object* sizes { nullptr };
    Platform::Object* languageButtons[2] { nullptr, nullptr };
};
