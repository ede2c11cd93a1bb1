#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Input.h"

#include <string>
#include <vector>

namespace Platform {
class Label;
class Object;
} // namespace Platform

class DatosQueGuardar;

// What every measuring scene shares: the scene references that the builders set, the
// canvas factors, the texts taken from the exercise's dictionary entry, the countdown,
// placing a touch on the canvas, the pause window, the pixel density and the collector
// the measured values go to.
class ExerciseScene : public Platform::Component {
public:
    // The countdown starts just under three and a half seconds, so that "3", "2" and
    // "1" each stand for about one second and "Go" for the last half.
    static constexpr float countdownSeconds = 3.49f;
    // Inches per centimetre, as the pinch and the flexion-extension scenes write it.
    static constexpr float inchesPerCentimetre = 0.3937f;
    static constexpr float inchesPerCentimetreArea = 0.393701f;
    // The diagonal of the tablet the application is made for, for a density guess.
    static constexpr float referenceDiagonalInches = 10.1f;

    Platform::Object* canvasTr { nullptr };
    Platform::Object* VentanaPAusa { nullptr };
    Platform::Object* cuentaAtras { nullptr };
    Platform::Label* contadorText { nullptr };
    std::vector<Platform::Label*> tTextos;

    float offsetX { 0 };
    float offsetY { 0 };

    // "3", "2", "1" (the seconds left, rounded) and "Go" below half a second.
    static std::string countdownText(float remaining);
    // A value label: the text, a line break, the value with its decimals, the unit.
    static std::string valueLabel(
        std::string const& text, float value, int decimals, std::string const& unit = {});
    static std::string valueLabel(std::string const& text, int value);
    // The same label before a value exists.
    static std::string emptyValueLabel(std::string const& text, std::string const& dash = "-");

    // The scenes that keep a maximum and a minimum take the labels of both and the title
    // of their results from the end of their entry, after every label of the scenes
    // that share it: the fourth, third and last parts from the end.
    struct ValueTexts {
        std::string max;
        std::string min;
        std::string title;
    };
    static ValueTexts valueTexts(std::vector<std::string> const& fields);
    // Fills the texts from the entry, and shows the results title and both value labels
    // as they read before a value exists; the scene keeps the returned labels.
    ValueTexts showValueTexts(std::string const& entry, Platform::Label* title, Platform::Label* max,
        Platform::Label* min, std::string const& dash = "-");

    // Canvas width and height over the screen's pixels.
    void computeCanvasFactors();
    // tTextos[i] gets field i + 1 of the entry; the fields are returned for the
    // scene's own special texts.
    std::vector<std::string> fillTexts(std::string const& entry);
    // A screen point (pixels from the lower-left corner) on the canvas, relative to the
    // canvas centre.
    Platform::Vec2 canvasPosition(Platform::Vec2 screenPixels) const;
    // Moves a child of the canvas so that its centre lies under the screen point.
    void placeOnCanvas(Platform::Object& marker, Platform::Vec2 screenPixels) const;
    void togglePause();

    // The stored pixel density, read again on every call; 0 when none is stored or the
    // stored figure is not a usable density. Scenes that measure lengths ask
    // requireDensity() first, so that no length is ever divided by 0.
    float GetDPI();
    float pixelsToCentimetres(float pixels, float inchesPerCm = inchesPerCentimetre);
    // Whether a usable density is stored. When none is, the scene measures nothing: the
    // notice "avisoDensidad" says that the screen size must be chosen first and offers
    // the way to the start screen's size panel (one log line per scene).
    bool requireDensity();
    Platform::Object* avisoDensidad { nullptr };

    // One more repetition of the run in element i of the collector's counts.
    void addRepetition(int element);

    // The collector on the object "Datos", looked up afresh; nullptr (logged once per
    // scene) when there is none, and the scene then measures without keeping anything.
    DatosQueGuardar* collector();

    Platform::Input const& input() const;
    // The frame's touches that are the patient's fingertips: a press of the clinician's
    // on a control is never among them (see Platform::TouchRoles).
    std::vector<Platform::Touch> patientTouches() const;

    // A countdown kept on the engine's clock. The first call fixes the moment it reaches
    // zero from when it started (the last frame's tick, `remaining` seconds ahead), so
    // that the zero is a time rather than a sum of frames; every call sets `remaining`
    // to what is left and says whether the zero has come. restartCountdown() lets the
    // next call start a new one.
    bool countDown(float& remaining);
    void restartCountdown() { m_countdownStarted = false; }
    bool countdownStarted() const { return m_countdownStarted; }
    double countdownZero() const { return m_countdownZero; }
    // Now on the engine's clock: this frame's tick.
    double now() const;

    // The run's touch log: from the moment measuring began (engine clock) every touch
    // event is kept with the run, with the density it measured with; after the end none.
    void startTouchLog(double start);
    void stopTouchLog(double end);
    void noteFingertips(int count);
    // Between two measured windows the clinician's presses on controls are part of the
    // test, not touches the run left out.
    void setClinicianTurn(bool turn);

    // What the patient sees must follow the fingers closely, so every frame is drawn.
    bool measures() const override { return true; }

protected:
    // The name that log lines carry.
    virtual char const* sceneComponentName() const = 0;

private:
    bool m_reportedNoCollector { false };
    void showDensityNotice();

    bool m_reportedNoDensity { false };
    bool m_countdownStarted { false };
    double m_countdownZero { 0 };
};
