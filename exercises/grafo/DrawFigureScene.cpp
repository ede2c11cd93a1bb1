/*
 * Carries a figure number from scene building to start(), which hands it to the next scene through
 * EstadoJuego.
 */
#include "exercises/grafo/DrawFigureScene.h"

#include "core/EstadoJuego.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Log.h"

void DrawFigureScene::buildScene(Platform::Object& root, int figura)
{
    MV_ASSERT(figura >= 0 && figura < 4, "DibujarFigura::buildScene: pass a figure from 0 to 3");
    root.addChild("DibujarFigura").add<DrawFigureScene>().figura = figura;
}

void DrawFigureScene::start()
{
    // Set before the load: Grafomotricidad::awake() chooses its field files by escena, or takes
    // figure 0 without a state.
    if (auto* estado = EstadoJuego::estadoJuego)
        estado->escena = figura;
    engine().loadScene("GrafoTest");
}
