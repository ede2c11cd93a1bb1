/*
 * Keeps the end time of each touch that was alone on the screen and shows how many fall within the
 * last second.
 */
#include "exercises/feedback/ContadorToques.h"

#include "platform/engine/Engine.h"
#include "platform/services/Numbers.h"
#include "platform/ui/Label.h"

#include <algorithm>

using namespace Platform;

void ContadorToques::update(float)
{
    auto const& input = engine().input();
    float now = static_cast<float>(engine().timeSinceSceneLoad());
    if (input.touchCount() == 1 && input.getTouch(0).phase == TouchPhase::Ended)
        taps.push_back(now);
    // At 5.0 s a tap from 4.0 is dropped and one from 4.1 still counts.
    std::erase_if(taps, [&](float t) { return t <= now - 1.0f; });
    tapsPerSecond = static_cast<float>(taps.size());
    if (Textotoques)
        Textotoques->setText(" Número de toques:  " + Numbers::formatFloat(tapsPerSecond));
}
