/*
 * Ties each scene's name to the function that fills its root object, and gives the engine the
 * ordered list of names. The names here and the names registered must match letter for letter, as
 * nothing compares them. A name may stand in the list without a builder, as Instrucciones2 does,
 * and so keep its position. Separately, it gathers the pictures to be decoded ahead from the
 * screens that own them.
 */
#include "app/SceneList.h"

#include "exercises/extension/CalculoArea.h"
#include "exercises/fingers/BotonesEnLosDedos.h"
#include "exercises/grafo/DrawFigureScene.h"
#include "exercises/grafo/GrafoTestScene.h"
#include "exercises/pinch/Test.h"
#include "exercises/purdue/TestPurdue.h"
#include "exercises/tapping/Toques.h"
#include "platform/engine/Engine.h"
#include "reports/EscenaResultadosEntreEjercicios.h"
#include "reports/ProgressScene.h"
#include "reports/ResultsScene.h"
#include "screens/CambioTextosEjercicios.h"
#include "screens/RecentlyDeleted.h"
#include "screens/SBuscarUsuario.h"
#include "screens/ScrearUsuario.h"
#include "screens/Slogin.h"
#include "screens/SseleccionarJuegos.h"

std::vector<std::string> SceneList::picturesShownFirst()
{
    // The list starts as the selection screen's own pictures, and those of the pegboard test
    // follow; a path named by both would appear twice.
    auto pictures = SseleccionarJuegos::picturesShownAtStart();
    for (auto const* picture : TestPurdue::pointPictures)
        pictures.push_back(picture);
    return pictures;
}

std::vector<std::string> SceneList::names()
{
    // The index counts from 0: S4inicio_0 is 5 and Test_Tapping is 12. A name put in between would
    // move all those after it, so a new scene goes at the end.
    return {
        "S1login",
        "S2buscarUsuario",
        "S2crearUsuario",
        "S2editarUsuario",
        "S3seleccionarJuegos",
        "S4inicio_0",
        "S4inicio_1",
        "S4inicio_2",
        "S4inicio_3",
        "S4inicio_4",
        "S4inicio_5",
        "Instrucciones2",
        "Test_Tapping",
        "MovAnaliticos",
        "Pinza",
        "Extension",
        "PurduePegboardTest",
        "GrafoTest",
        "DibujarS",
        "DibujarTres",
        "DibujarEspira",
        "S5ResultadosEntreEjercicios",
        "S9resultados",
        "PatientProgress",
        "RecentlyDeleted",
    };
}

void SceneList::registerAll(Platform::Engine& engine)
{
    engine.setSceneList(names());
    engine.registerScene("S1login", &Slogin::buildScene);
    engine.registerScene("S2buscarUsuario", &SBuscarUsuario::buildScene);
    // Creating and editing a user share one builder, which is not told here under which name it
    // was opened.
    engine.registerScene("S2crearUsuario", &ScrearUsuario::buildScene);
    engine.registerScene("S2editarUsuario", &ScrearUsuario::buildScene);
    engine.registerScene("S3seleccionarJuegos", &SseleccionarJuegos::buildScene);
    engine.registerScene("Test_Tapping", &Toques::buildScene);
    engine.registerScene("PurduePegboardTest", &TestPurdue::buildScene);
    engine.registerScene("MovAnaliticos", &BotonesEnLosDedos::buildScene);
    engine.registerScene("Pinza", &Test::buildScene);
    engine.registerScene("Extension", &CalculoArea::buildScene);
    engine.registerScene("GrafoTest", &GrafoTestScene::buildScene);
    // The lambda is there to pass the figure's number, which a plain builder has no place for. The
    // numbers do not follow the order of the list: 2, 1, 3.
    engine.registerScene("DibujarS", [](Platform::Object& root) { DrawFigureScene::buildScene(root, 2); });
    engine.registerScene("DibujarTres", [](Platform::Object& root) { DrawFigureScene::buildScene(root, 1); });
    engine.registerScene(
        "DibujarEspira", [](Platform::Object& root) { DrawFigureScene::buildScene(root, 3); });
    // `id` is captured by value, since the builder runs long after the loop's variable is gone.
    // The bound must match the names S4inicio_0 to S4inicio_5 above.
    for (int id = 0; id < 6; ++id)
        engine.registerScene("S4inicio_" + std::to_string(id),
            [id](Platform::Object& root) { CambioTextosEjercicios::buildScene(root, id); });
    engine.registerScene("S5ResultadosEntreEjercicios", &EscenaResultadosEntreEjercicios::buildScene);
    engine.registerScene("S9resultados", &ResultsScene::buildScene);
    engine.registerScene("PatientProgress", &ProgressScene::buildScene);
    engine.registerScene("RecentlyDeleted", &RecentlyDeleted::buildScene);
}
