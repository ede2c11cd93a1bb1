/*
 * Lays a sparse sheet of numbers over the drawing scene, or switches its own object off when the
 * setting is not 1. start() finds the drawing test, then the routine reads that test's two field
 * components, so they must be loaded by then; if not, it logs a line and makes no labels.
 */
#include "exercises/grafo/Grid.h"

#include "core/EstadoJuego.h"
#include "exercises/grafo/Grafomotricidad.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/services/Text.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"

#include <cmath>

using namespace Platform;

void Grid::start()
{
    if (engine().services().settings().getFloat("grafoGrid", 0) != 1) {
        object().setActive(false);
        return;
    }
    grafo = engine().findComponent<Grafomotricidad>("Main Camera");
    startRoutine(construir());
}

Routine Grid::construir()
{
    MV_ASSERT(textGrid, "Grid::construir: set the label template textGrid");
    if (!grafo || !grafo->campoCargado()) {
        Log::line("Grid: there is no deviation field to show");
        co_return;
    }
    auto const& x = grafo->matrizX;
    auto const& y = grafo->matrizY;
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    for (int i = 0; i < columnas; i += pasos) {
        for (int j = 0; j < filas; j += pasos) {
            if (!x.contains(i, j))
                continue;
            // Pixels per cell times the cell index: on a 1600 x 1200 screen, cell (20, 30) lies at
            // (200, 300).
            Vec2 screen { w / columnas * i, h / filas * j };
            // Measured from the centre because the label is anchored at its parent's middle.
            Vec2 at = engine().screenToCanvas(screen) - object().box().center();
            auto& label = textGrid(object());
            label.setName("textGrid_" + std::to_string(i) + "_" + std::to_string(j));
            Rect rect = label.rect();
            label.setRect(Rect::anchored(0.5f, 0.5f, at.x, at.y, rect.size.x, rect.size.y));
            // Field values are in cells, so each axis is scaled to pixels first: (3, 4) at 10
            // pixels per cell gives 50.
            float dx = w / columnas * x.at(i, j), dy = h / filas * y.at(i, j);
            label.get<Label>()->setText(Numbers::formatFixed(std::sqrt(dx * dx + dy * dy), 2));
        }
    }
    co_await NextFrame {};
}
