/*
 * Counts a time down by each frame's dt and writes what is left, with its unit, into a label;
 * without a label the time still runs down.
 */
#include "exercises/feedback/Timer.h"

#include "platform/services/Numbers.h"
#include "platform/ui/Label.h"

using namespace Platform;

std::string Timer::conUnidad() const
{
    return unidad.empty() ? std::string {} : " " + unidad;
}

void Timer::start()
{
    if (contadorText)
        contadorText->setText(" " + Numbers::formatFloat(tiempo) + conUnidad());
}

void Timer::update(float dt)
{
    tiempo -= dt;
    if (!contadorText)
        return;
    contadorText->setText(
        (tiempo <= 0 ? std::string("0") : " " + Numbers::formatFixed(tiempo, 0)) + conUnidad());
}
