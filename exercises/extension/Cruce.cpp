/*
 * Passes the start and end of a box's contact to the CalculoArea on the main camera as its cruce
 * flag, which makes that test's next update shuffle the tour.
 */
#include "exercises/extension/Cruce.h"

#include "exercises/extension/CalculoArea.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"

using namespace Platform;

Cruce::Cruce()
{
    bindWithArgument(Contacts::beganMethod, [this](void const*) { contactBegan(); });
    bindWithArgument(Contacts::endedMethod, [this](void const*) { contactEnded(); });
}

void Cruce::contactBegan()
{
    set(true);
}

void Cruce::contactEnded()
{
    set(false);
}

void Cruce::set(bool crossing)
{
    if (auto* test = engine().findComponent<CalculoArea>(Camera::mainName))
        test->cruce = crossing;
}
