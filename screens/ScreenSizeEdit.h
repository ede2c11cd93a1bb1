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
} // namespace Platform

// Keeps the stored pixel density "dpi" with which every exercise turns pixels into
// centimetres: framebuffer pixels per inch of glass. When its scene starts it stores the
// density the display reports; a size button, one per diagonal of the size file, stores
// the density of that diagonal instead, for a display that reports none or reports it
// wrongly. The stored density remembers which of the two it came from, so that a new
// scale of the frame in the window recomputes it the same way.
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
    // the screen changed: the chosen diagonal if one was chosen by hand, else the
    // measurement (when the display reports one).
    static void recomputeStoredDensity(Platform::Services& services, int frameWidth, int frameHeight);
    // The setting that keeps the diagonal chosen by hand; 0 while the density is measured.
    static constexpr char const* chosenDiagonalKey = "dpiDiagonal";

    ScreenSizeEdit();
    void start() override;

    // Reads the diagonals, one a line, and makes one button per diagonal.
    void readTextFile(std::string const& file_path);
    // Stores the density of the diagonal on the label (inches, the inch sign allowed);
    // false, storing nothing, when the label is no size.
    bool GetDpi(Platform::Label const& label);

    float dpi { 0 };
    std::vector<std::string> SupportedSizes;
    Platform::Object* ScreenSizeHolder { nullptr };
    std::function<std::unique_ptr<Platform::Object>()> ScreenSizeButton;
    Platform::Object* Holder { nullptr };
    Platform::Object* BottonSetting { nullptr };
    // The size file in the resources folder.
    std::string archivoTamanos { "screen_sizes.txt" };
};
