#pragma once

#include "exercises/ExerciseScene.h"
#include "exercises/grafo/DeviationField.h"
#include "platform/engine/Geometry.h"
#include "platform/services/Clock.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

class CambioEscena;

// The drawing test: the patient traces the figure of the application state's `escena`
// (M, 3, S, spiral) with a finger; finishing judges the trace against the figure's
// deviation field, hands the deviation, the stroke count and a capture of the screen to
// the collector, and moves on to the next figure, or after the spiral to the hub.
// It sits on the object "Main Camera", whose only children are the ink strokes.
class Grafomotricidad : public ExerciseScene {
public:
    // A region of the canvas in canvas units, held when a point lies strictly inside.
    struct Region {
        float x0, x1, y0, y1;
        bool contains(Platform::Vec2 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
    };
    // The canvas's units: the hit regions and the controls drawn at them are laid out
    // on an 800 x 600 canvas stretched over the whole screen, so they keep their place
    // and a finger's size on any screen.
    static constexpr Platform::Vec2 canvasUnits { 800, 600 };
    static constexpr Region finishRegion { 620, 760, 15, 65 };
    static constexpr Region resultsRegion { 160, 290, 175, 300 };
    static constexpr Region retryRegion { 337, 458, 175, 300 };
    static constexpr Region skipRegion { 513, 637, 175, 300 };

    static constexpr int figuras = 4;
    static constexpr std::array<char const*, figuras> nombresEscenas { "M.png", "3.png", "S.png",
        "Spiral.png" };

    // The scene "GrafoTest" at the figure the application state names.
    static void buildScene(Platform::Object& root);
    // The capture's file name: the patient's name made safe for a file name (every
    // character that a path or the ';'-separated results string would misread becomes
    // "_"), the session, the figure's name and the time, as "Ana_12_M.png_9-5-3".
    static std::string nombreCaptura(
        std::string const& nombre, int idSesion, int escena, Platform::Clock::LocalDateTime const& hora);

    Grafomotricidad();
    void awake() override;
    void start() override;
    void update(float dt) override;

    // Reads the deviation field of the application state's figure; false, with a log
    // line and the notice `avisoCampo`, when either asset is missing or malformed.
    bool cargarCampo();
    // What makes a pair of components unusable as this test's field (its size, a value
    // that is not finite or leads off the grid); empty when both can be used.
    static std::string faltaEnCampo(DeviationField const& x, DeviationField const& y);
    void QuitarLoading();
    void CambioEscena();
    void ReEntrar();
    // Opens the pause window if hidden, closes it if shown (Escape, the pause control,
    // and the window's Continue).
    void cambiarPausa();
    // Whether a pointer at the screen point lands on the pause control, whose press is the
    // clinician's and draws no ink.
    bool onPauseControl(Platform::Vec2 screenPixels) const;

    // The trace is judged with this many points along each recorded segment.
    void Evaluar(int divisiones);

    // The eight field assets, X and Y of figures 0 to 3: resource names, or paths from
    // the root.
    std::vector<std::string> matrices;

    DeviationField matrizX;
    DeviationField matrizY;
    DeviationField matrizNoRetorno;
    int tamX { 0 };
    int tamY { 0 };
    float offSetX { 0 };
    float offSetY { 0 };
    std::vector<Platform::Vec2> valores;
    bool manoLevantada { true };
    float sumaError { 0 };
    float errorEnPixeles { 0 };
    float errorEnCM { 0 };
    float grafoDiscontinuo { 0 };
    int escena { 0 };
    bool boolLoading { true };
    bool PausaActiva { false };
    std::string sDesviacion;

    Platform::Object* siguiente { nullptr };
    Platform::Label* siguienteTexto { nullptr };
    Platform::Object* loading { nullptr };
    Platform::Object* PanelResultados { nullptr };
    Platform::Label* error { nullptr };
    Platform::Label* vuelta { nullptr };
    Platform::Label* result { nullptr };
    Platform::Object* canvas { nullptr };
    // Shown when the figure's field cannot be read, and when the capture cannot be
    // written.
    Platform::Object* avisoCampo { nullptr };
    Platform::Label* avisoCaptura { nullptr };

    bool campoCargado() const { return m_campoCargado; }

    // The pointer the test follows: one finger from the frame it is taken until it
    // lifts (the first one down), or else the mouse. A finger that stays when the
    // drawing one lifts is taken next, as a new stroke. A press of the clinician's on a
    // control works the finish control and the pause options, and never draws.
    struct Pointer {
        bool held { false };
        bool wentDown { false };
        Platform::Vec2 position;
        bool clinician { false };
    };
    Pointer pointer();

    // The stroke being recorded, which the ink draws: one begins in the frame that
    // records its first point, and it ends in the first frame that records none.
    bool strokeBegan() const { return m_trazoEmpezado; }
    bool drawing() const { return m_trazando; }
    Platform::Vec2 lastPoint() const { return m_ultimoPunto; }
    // Finish is available once the figure has ink.
    bool hasInk() const { return !valores.empty(); }

protected:
    char const* sceneComponentName() const override { return "Grafomotricidad"; }

private:
    Platform::Vec2 toCanvasUnits(Platform::Vec2 screenPixels) const;
    void terminarFigura();
    void saltar();
    void mostrarCargando();
    void capturar(std::string path);
    void capturaEscrita(int figura, bool written);
    std::string texto(int index) const;
    void endStroke();
    bool clinicianPressedFinish() const;
    void showFinishAvailable();

    std::vector<std::string> m_textos;
    bool m_campoCargado { false };
    bool m_midiendo { true };
    bool m_saliendo { false };
    bool m_capturaPendiente { false };
    bool m_cambioPendiente { false };
    long long m_pointerFrame { -1 };
    Pointer m_pointer;
    int m_dedo { -1 };
    bool m_trazoEmpezado { false };
    bool m_trazando { false };
    Platform::Vec2 m_ultimoPunto;
    // The pointer went down on the pause control: it draws nothing until it lifts.
    bool m_punteroEnPausa { false };
};
