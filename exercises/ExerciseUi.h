#pragma once

#include "platform/engine/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Theme.h"

#include <string>

namespace Platform {
class Object;
}

class CambioEscena;
class ExerciseScene;

// The parts every measuring scene is built from, in one look: the full-screen canvas,
// the header bar, the countdown, the results card and the pause window.
class ExerciseUi {
public:
    // The canvas "canvasTr" over the whole screen, set as the scene's canvasTr.
    static Platform::Object& canvas(Platform::Object& root, ExerciseScene& scene);
    // The dark bar across the top of the canvas.
    static Platform::Object& header(Platform::Object& canvas, float height);
    // The scene's title at the left end of the header: tTextos[index].
    static Platform::Label& title(Platform::Object& header, ExerciseScene& scene, int index);
    // The seconds left of a test, "tiempoRestante" at the right end of the header, hidden
    // until the test starts.
    static Platform::Object& remainingTime(Platform::Object& header, float seconds);
    // A label that is tTextos[index] of the scene, named so unless another name is given.
    static Platform::Label& text(Platform::Object& parent, ExerciseScene& scene, int index,
        Platform::Rect rect, float size, Platform::Color color,
        Platform::Label::Align align = Platform::Label::Align::Center, std::string name = {});
    // Makes the caption of a button tTextos[index].
    static void caption(Platform::Object& button, ExerciseScene& scene, int index);
    // The countdown "cuentaAtras", a circle with its label "contadorText" at the canvas
    // point given as fractions of its width and height. With a veil, the countdown is a
    // translucent layer over the whole canvas that holds the circle, so that what is
    // to be pressed shows but reads as not yet live; presses still pass through it.
    static void countdown(
        Platform::Object& canvas, ExerciseScene& scene, Platform::Vec2 at, bool veil = false);
    // A dimmed layer over the whole canvas that keeps presses from what lies below,
    // holding a centred card of the given size. Returns the card; the layer is its parent.
    // A card that stays up while the patient is measured is kept as a picture; one drawn
    // each frame costs about 2 ms a frame but nothing extra in the frame it opens in.
    enum class CardPicture { Kept, DrawnEachFrame };
    static Platform::Object& modalCard(Platform::Object& canvas, std::string const& name, Platform::Vec2 size,
        CardPicture picture = CardPicture::Kept);
    // A button whose caption is tTextos[index]; the caller binds its handlers.
    static Platform::Object& button(Platform::Object& parent, ExerciseScene& scene, std::string const& name,
        int index, Platform::Rect rect, Platform::Button::Style style);
    // The pause window "VentanaPAusa": a title, an optional note (tTextos[first] and
    // [first + 1]), then continue, repeat and home. It is hidden until Escape opens it.
    static Platform::Object& pauseWindow(
        Platform::Object& canvas, ExerciseScene& scene, CambioEscena& nav, int firstText, bool withNote);
    // The notice "avisoDensidad" of a scene that cannot measure lengths because no screen
    // density is stored: what is wrong, the way to the start screen's size panel, and
    // the way back. Its texts are the entry "AvisoDensidad". Shown at once.
    static Platform::Object& densityNotice(Platform::Object& canvas);
    // A tile with a soft background for one value label, which is tTextos[index] unless
    // index is negative.
    static Platform::Label& valueTile(
        Platform::Object& parent, ExerciseScene& scene, int index, std::string name, Platform::Rect rect);
};
