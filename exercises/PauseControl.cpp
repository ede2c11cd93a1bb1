/*
 * Builds the pause button at its nominal size and corrects it later: addTo lays out the button and
 * its two bars, then attaches the component whose start() resizes it from the stored density and
 * the canvas scale. The bars are anchored at fractions of the button, so they follow its growth
 * while their width stays as built.
 */
#include "exercises/PauseControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <utility>

using namespace Platform;

Object& PauseControl::addTo(Object& header, std::function<void()> open)
{
    auto& o = Ui::button(header, "bPause", Rect::anchored(1, 0.5f, -Theme::margin - side / 2, 0, side, side),
        "", Button::Style::Custom);
    auto* button = o.get<Button>();
    button->setColor(Theme::onPrimary().withAlpha(0.16f));
    button->onPress("bPause", std::move(open));
    // Two bars, the sign of a pause in every language.
    for (float x : { -0.17f, 0.17f }) {
        auto& bar = Ui::panel(o, x < 0 ? "bPauseBarra[0]" : "bPauseBarra[1]",
            { { 0.5f + x, 0.28f }, { 0.5f + x, 0.72f }, { 0, 0 }, { side * 0.14f, 0 }, { 0.5f, 0.5f } },
            Theme::onPrimary(), 3);
        (void)bar;
    }
    o.add<PauseControl>();
    return o;
}

float PauseControl::sideFor(float framebufferPixelsPerInch, float canvasScale)
{
    if (!(Display::plausible(framebufferPixelsPerInch) && canvasScale > 0))
        return side;
    // At 254 pixels per inch 9.5 mm is 95 pixels: 95 units at scale 1, but 47.5 at scale 2, where
    // side wins.
    float pixels = minimumMillimetres / 25.4f * framebufferPixelsPerInch;
    return std::max(side, pixels / canvasScale);
}

void PauseControl::start()
{
    auto density = Display::storedDensity(engine().services().settings());
    float wanted = sideFor(density.value_or(0), engine().canvasScale());
    auto rect = object().rect();
    if (rect.size.x == wanted)
        return;
    rect.size = { wanted, wanted };
    // Moved along with the size, so the right margin stays and the button grows leftwards.
    rect.position.x = -Theme::margin - wanted / 2;
    object().setRect(rect);
}
