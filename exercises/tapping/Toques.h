#pragma once

#include "exercises/ExerciseScene.h"

#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

// The tapping test: after the countdown the patient taps with one finger for ten
// seconds; the reaction time to the first tap, the interval before every later tap and
// the number of taps go to the collector.
class Toques : public ExerciseScene {
public:
    static void buildScene(Platform::Object& root);

    Toques();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void DesactivarBoton();
    void CountRep();

    float tiempo { countdownSeconds };
    float tiempoTest { 10 };
    float tiempoHastaPrimerToque { 0 };
    std::vector<float> taps;
    bool fin { false };

    Platform::Object* instruccionesIniciales { nullptr };
    Platform::Object* botonesToques { nullptr };
    Platform::Label* primerToque { nullptr };
    Platform::Object* panelResultados { nullptr };
    Platform::Label* puntuacion { nullptr };
    Platform::Object* botonHome { nullptr };
    Platform::Object* botonRepetir { nullptr };
    Platform::Object* botonSiguiente { nullptr };
    // The seconds left of the test, shown while it runs.
    Platform::Object* tiempoRestante { nullptr };

protected:
    char const* sceneComponentName() const override { return "Toques"; }

private:
    void recordTap(Platform::Vec2 screenPixels, double landed);
    void endTest();

    std::string m_reactionText;
    // The landing of the latest tap, on the engine's clock.
    double m_lastTap { 0 };
    bool m_repeticionContada { false };
};
