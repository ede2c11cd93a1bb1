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
    // The ink draws the strokes the test records, so that the capture, the stroke count
    // and the judged trace are the same strokes.
    auto* grafo = object().get<Grafomotricidad>();
    if (grafo && grafo->strokeBegan())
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
    bool first = true;
    while (true) {
        auto* grafo = object().get<Grafomotricidad>();
        // A new stroke begun in this frame is drawn by its own routine.
        if (!grafo || !grafo->drawing() || (!first && grafo->strokeBegan()))
            break;
        first = false;
        // The point's place in the world, through the main camera.
        if (auto* camera = Camera::main(engine()))
            polyline.addPoint(camera->screenToWorld(grafo->lastPoint()));
        co_await NextFrame {};
    }
    if (line == &polyline)
        line = nullptr;
}
