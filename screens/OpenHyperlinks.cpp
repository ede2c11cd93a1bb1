/*
 * Registers a click handler on the object's RichLabel, asks the label which link lies under the
 * clicked point and passes it to the services to open.
 */
#include "screens/OpenHyperlinks.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/ui/RichLabel.h"

using namespace Platform;

OpenHyperlinks::OpenHyperlinks() = default;

void OpenHyperlinks::awake()
{
    auto* label = object().get<RichLabel>();
    MV_ASSERT(label, "OpenHyperlinks::awake: put it on an object that has a RichLabel");
    // The label keeps this handler, so it holds a weak reference: a click after the component is
    // gone does nothing.
    label->onClick("OpenHyperlinks", [self = weak<OpenHyperlinks>()](Vec2 point) {
        if (auto* c = self.get())
            c->abrirEnlaceEn(point);
    });
}

void OpenHyperlinks::abrirEnlaceEn(Vec2 canvasPoint)
{
    auto* label = object().get<RichLabel>();
    if (!label)
        return;
    if (auto link = label->linkAt(canvasPoint))
        engine().services().openUrl(*link);
}
