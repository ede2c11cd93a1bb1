#pragma once

#include "exercises/ExerciseScene.h"

#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Button;
class Label;
class Object;
} // namespace Platform

// The eye-hand coordination test: after the countdown the patient presses thirty-two
// points as fast as possible; the test ends when all are pressed or after twenty
// seconds. The time, the points pressed and the touches that missed them go to the
// collector on every frame of the test.
class TestPurdue : public ExerciseScene {
public:
    static constexpr int numeroPuntos = 32;
    static constexpr float tiempoMaximo = 20;
    // A point's pictures, as it waits and once pressed (resource paths).
    static constexpr char const* pointPictures[] = { "exercises/punto.png", "exercises/punto_pulsado.png" };

    static void buildScene(Platform::Object& root);

    TestPurdue();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void ToqueBotones(int a);
    void Timer();
    void Fin();
    void CountRep();

    float tiempoPrevio { countdownSeconds };
    float tiempo { 0 };
    std::vector<Platform::Button*> botones;
    int contadorToqueBotones { 0 };
    int contadosTodosToques { 0 };
    int toquesFueraDeLosPuntos { 0 };
    bool fin { false };
    std::string sTiempo;

    Platform::Object* panelResultados { nullptr };
    Platform::Label* numToques { nullptr };
    Platform::Label* puntosPulsados { nullptr };
    Platform::Label* toquesFallados { nullptr };
    Platform::Object* botonSiguiente { nullptr };
    Platform::Label* result { nullptr };
    // The seconds left of the test, shown while it runs.
    Platform::Object* tiempoRestante { nullptr };

protected:
    char const* sceneComponentName() const override { return "TestPurdue"; }

private:
    void tick();
    void countTouches();
    bool stillDown(int finger) const;
    bool liftedByHeldFinger(Platform::Button const& point);
    void noteFirstPress();

    // Fingers down when the countdown ended, until they lift: a press of theirs began
    // too early to count.
    std::vector<int> m_heldAtStart;
    // The landing of the first finger after the countdown, and the event that completed
    // the last point, on the engine's clock.
    std::optional<double> m_firstPress;
    double m_completedAt { 0 };
    std::string m_pointsText;
    std::string m_missesText;
};
