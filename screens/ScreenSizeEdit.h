#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class Display;
class Label;
class Object;
class Services;
class Settings;
} // namespace Platform

// Keeps the stored pixel density "dpi" with which every exercise turns pixels into
// centimetres: framebuffer pixels per inch of glass. When its scene starts it stores the
// density the display reports; a size button, one per diagonal of the size file, stores
// the density of that diagonal instead, for a display that reports none or reports it
// wrongly. A diagonal chosen by hand is kept for the screen it was chosen on (its name
// and reported size tell it apart) until another is chosen or "Measured" is pressed;
// another screen starts from its own measurement. The panel says which is in force.
class ScreenSizeEdit : public Platform::Component {
public:
    // Adds the component to the scene (on an object of its own, which is always active)
    // and the place of the size buttons to the start screen's size panel.
    static void buildPanel(Platform::Object& root, Platform::Object& sizes);
    // Stores the density the display reports now, as the mean across and down; none
    // (and nothing stored) when the display reports none.
    static std::optional<float> guardarDensidadMedida(Platform::Services& services);
    // The density of a screen of that diagonal in inches: its diagonal in its own pixels
    // over the inches, times the framebuffer pixels per screen pixel at which the window
    // shows the frame. Without a window or a reported resolution the frame's own size
    // stands for the screen.
    static float densityOfDiagonal(
        float inches, Platform::Display const& display, int frameWidth, int frameHeight);
    // Stores the density again from the source it came from, after the frame's scale or
    // the screen changed: the diagonal chosen by hand on this screen if there is one,
    // else the measurement (when the display reports one).
    static void recomputeStoredDensity(Platform::Services& services, int frameWidth, int frameHeight);
    // The setting that keeps the diagonal in force; 0 while the density is measured.
    static constexpr char const* chosenDiagonalKey = "dpiDiagonal";
    // The setting that keeps the diagonal chosen on each screen, one "DIAGONAL<tab>SCREEN"
    // a line.
    static constexpr char const* chosenDiagonalsKey = "dpiDiagonalScreens";
    // The diagonal chosen by hand on the screen, if one was.
    static std::optional<float> chosenDiagonalFor(
        Platform::Settings const& settings, std::string const& screen);
    // Keeps the diagonal for the screen, or forgets the screen's choice without one.
    static void rememberDiagonal(
        Platform::Settings& settings, std::string const& screen, std::optional<float> diagonal);

    ScreenSizeEdit();
    void start() override;
    // Keeps the panel's line on what is in force, and the highlighted button, up to date.
    void update(float dt) override;

    // Reads the diagonals, one a line, and makes one button per diagonal.
    void readTextFile(std::string const& file_path);
    // Stores the density of the diagonal on the label (inches, the inch sign allowed);
    // false, storing nothing, when the label is no size.
    bool GetDpi(Platform::Label const& label);
    // Forgets this screen's diagonal chosen by hand and stores the measured density
    // again; false, storing nothing, when the display reports none.
    bool useMeasured();

    float dpi { 0 };
    std::vector<std::string> SupportedSizes;
    Platform::Object* ScreenSizeHolder { nullptr };
    std::function<std::unique_ptr<Platform::Object>()> ScreenSizeButton;
    Platform::Object* Holder { nullptr };
    Platform::Object* BottonSetting { nullptr };
    // The size file in the resources folder.
    std::string archivoTamanos { "screen_sizes.txt" };
    // The button that goes back to the measured density, after the size buttons.
    Platform::Object* medida { nullptr };
    // The line that says which diagonal is in force.
    Platform::Label* enUso { nullptr };

private:
    std::string inForceText() const;
    std::string m_shownInForce;
    float m_shownDiagonal { -1 };
};
