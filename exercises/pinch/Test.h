#pragma once

#include "exercises/ExerciseScene.h"

#include <array>
#include <string>

namespace Platform {
class Label;
class Object;
} // namespace Platform

// The pinch test: the clinician chooses one of four fingers, and every frame with two
// fingertips on the screen measures the distance between them. The largest and smallest
// distance of each finger, in centimetres, and how often the two-finger contact broke go
// to the collector.
class Test : public ExerciseScene {
public:
    static void buildScene(Platform::Object& root);

    Test();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void dedosIdentificar(int b);
    void CountRep();

    std::array<Platform::Object*, 4> botonesDedos {};
    Platform::Object* boton1 { nullptr };
    Platform::Object* boton2 { nullptr };
    Platform::Label* tDistanciaMax { nullptr };
    Platform::Label* tDistanciaMin { nullptr };
    Platform::Object* botonSiguiente { nullptr };
    Platform::Label* result { nullptr };

    int dedoActual { -1 };
    float distancia { 0 };
    float distanciaMaxima { 0 };
    float distanciaMinima { 100 };
    int falsosPositivosPinza { 0 };
    int tapCountAnterior { 0 };
    bool firstTime { true };

    std::string sMax;
    std::string sMin;

protected:
    char const* sceneComponentName() const override { return "Test"; }

private:
    void hideMarkers();
    void clearValues();
    void measure(Platform::Vec2 first, Platform::Vec2 second);

    bool m_repeticionContada { false };
    // The fingers that had a frame with both fingertips down in this run.
    std::array<bool, 4> m_measured {};
};
