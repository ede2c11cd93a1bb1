#pragma once

#include "exercises/ExerciseScene.h"
#include "exercises/fingers/Dedo.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

class ToquesCalibracion;

// The analytic finger movements test, in three phases: the patient rests the fingers on
// the screen for a countdown and a touch button appears under each; the clinician names
// the fingers, each bound to its button by three taps; then each named finger taps its
// button alone for ten seconds and the taps are counted.
class BotonesEnLosDedos : public ExerciseScene {
public:
    static constexpr int fingers = 5;
    static constexpr int touchButtons = 10;

    static void buildScene(Platform::Object& root);

    BotonesEnLosDedos();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void dedosIdentificar(int b);
    void toques(int a);
    void ComenzarTest();
    void Repetir();

    std::array<Platform::Object*, fingers> botonesDedos {};
    std::array<Platform::Object*, fingers> checkDedos {};
    std::array<Platform::Object*, touchButtons> botonesToques {};
    std::array<int, fingers> botonesDedosActv {};
    std::array<int, touchButtons> botonesToquesActv {};
    std::array<int, touchButtons> numToques {};
    int dedoActual { -1 };
    std::vector<Dedo> dedosActivados;
    std::array<std::string, fingers> sDedos;
    bool calibracion { false };
    bool test { false };
    float tiempoAntesTest { countdownSeconds };
    float tiempoToques { 10 };
    bool cuentaAtrasComenzarTest { false };
    bool cuantaAtrasToques { false };
    int contadorToques { 0 };

    Platform::Object* botonSiguiente { nullptr };
    Platform::Object* botonSiguiente2 { nullptr };
    Platform::Object* panelResultados { nullptr };
    Platform::Label* puntuacion { nullptr };
    std::array<Platform::Object*, 4> instrucciones {};

protected:
    char const* sceneComponentName() const override { return "BotonesEnLosDedos"; }

private:
    void placing(float dt);
    // Each touch button lies under the finger it was given to, from its landing until
    // it lifts.
    void followTouches(std::vector<Platform::Touch> const& touches);
    // Moves the countdown where no fingertip and no finger's circle is, so that a hand
    // resting mid-screen never hides it; it stays put while its place is clear.
    void placeCountdownClear(std::vector<Platform::Touch> const& touches);
    void testStep(float dt);
    void endFingerTest();
    void openWindow();
    void setButtonInteractable(Platform::Object* object, bool interactable);
    ToquesCalibracion* calibrationOf(int touchButton) const;
    void show(Platform::Object* object, bool shown);

    bool m_reportedTooManyTouches { false };
    // The finger each touch button lies under while the hand is placed, -1 for none.
    std::array<int, touchButtons> m_fingerOfButton { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    // The current finger's ten seconds on the engine's clock, and whether its button takes
    // presses.
    double m_windowStart { 0 };
    double m_windowEnd { 0 };
    bool m_windowOpen { false };
};
