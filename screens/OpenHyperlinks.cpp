#include "screens/OpenHyperlinks.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/RichLabel.h"
#include "platform/Services.h"

using namespace Platform;

OpenHyperlinks::OpenHyperlinks() = default;

void OpenHyperlinks::awake()
{
    auto* label = object().get<RichLabel>();
    MV_ASSERT(label, "OpenHyperlinks::awake: put it on an object that has a RichLabel");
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
