#include "exercises/grafo/GrafoDibujar.h"

#include "exercises/grafo/Grafomotricidad.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InkLayer.h"
#include "platform/engine/Object.h"
#include "platform/engine/Polyline.h"

using namespace Platform;

void GrafoDibujar::update(float)
{
    if (!Grafomotricidad::pointer(engine().input()).wentDown)
        return;
    auto* grafo = object().get<Grafomotricidad>();
    if (!grafo || grafo->boolLoading || grafo->PausaActiva)
        return;
    startRoutine(dibujar());
}

Routine GrafoDibujar::dibujar()
{
    auto& stroke = object().addChild("trazo" + std::to_string(object().children().size()));
    auto& polyline = stroke.add<Polyline>();
    polyline.setWidth(anchoTrazo);
    polyline.setColor(mat2);
    // The layer keeps the ink's pixels, so each frame paints only the newest point.
    if (auto* layer = object().get<InkLayer>())
        polyline.drawInto(*layer);
    line = &polyline;
    while (true) {
        auto pointer = Grafomotricidad::pointer(engine().input());
        if (!pointer.held)
            break;
        // The finger's place in the world, through the main camera.
        if (auto* camera = Camera::main(engine()))
            polyline.addPoint(camera->screenToWorld(pointer.position));
        co_await NextFrame {};
    }
    if (line == &polyline)
        line = nullptr;
}
