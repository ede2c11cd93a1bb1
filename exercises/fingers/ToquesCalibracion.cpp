/*
 * Counts the taps on one touch button while a finger is being named and keeps the caption above
 * it: 1, 2, then the finger's name. It reads the phase, the chosen finger and the names from the
 * test on the camera's object, which makes the actual binding itself.
 */
#include "exercises/fingers/ToquesCalibracion.h"

#include "exercises/fingers/BotonesEnLosDedos.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"

using namespace Platform;

ToquesCalibracion::ToquesCalibracion()
{
    bind("Toques", [this] { Toques(); });
    bind("LimpiarToques", [this] { LimpiarToques(); });
    bind("LimpiarToquesAMedias", [this] { LimpiarToquesAMedias(); });
}

void ToquesCalibracion::Toques()
{
    auto* dedos = engine().findComponent<BotonesEnLosDedos>(Camera::mainName);
    if (!dedos || !dedos->calibracion || dedos->dedoActual < 0)
        return;
    // Taps after the third leave the caption alone until LimpiarToques sets the count back to
    // zero.
    ++count;
    if (!TextoToquesCalibracion)
        return;
    placeLabel();
    TextoToquesCalibracion->object().setActive(true);
    if (count < 3) {
        TextoToquesCalibracion->setText(std::to_string(count));
        return;
    }
    if (count == 3) {
        queDedoEs = dedos->dedoActual;
        textoElegido = dedos->sDedos[queDedoEs];
        TextoToquesCalibracion->setText(textoElegido);
    }
}

void ToquesCalibracion::placeLabel()
{
    // Just above the button, where the fingertip does not cover it.
    Rect at = object().rect();
    Rect label = TextoToquesCalibracion->object().rect();
    label.anchorMin = label.anchorMax = at.anchorMin;
    label.position = at.position + Vec2 { 0, 50 };
    label.pivot = { 0.5f, 0 };
    TextoToquesCalibracion->object().setRect(label);
}

void ToquesCalibracion::LimpiarToques()
{
    count = 0;
    if (TextoToquesCalibracion)
        TextoToquesCalibracion->setText("");
}

void ToquesCalibracion::LimpiarToquesAMedias()
{
    if (!TextoToquesCalibracion)
        return;
    // The caption tells the state: a number means an unfinished count, while a finger name marks a
    // bound button and must stay.
    auto const& text = TextoToquesCalibracion->text();
    if (text == "1" || text == "2") {
        count = 0;
        TextoToquesCalibracion->setText("");
    }
}

// textoElegido is kept while the caption is hidden, so showing it again brings the name back.
void ToquesCalibracion::ActivarTexto(bool a)
{
    if (!TextoToquesCalibracion)
        return;
    if (a)
        placeLabel();
    TextoToquesCalibracion->object().setActive(a);
    TextoToquesCalibracion->setText(a ? textoElegido : std::string {});
}
