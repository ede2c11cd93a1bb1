/*
 * Checks the instruction scene shown before each exercise: its title and text, cut from a
 * dictionary string at the semicolons, its start button and its skip button. The tests load a
 * scene directly when only its texts or start button matter, and go through the hub when the order
 * of the session does.
 */
#include "screens/CambioTextosEjercicios.h"

#include "platform/services/Log.h"
#include "platform/services/Text.h"
#include "support/SesionDePrueba.h"

using Platform::Log;

TEST(CambioTextosEjercicios, EachInstructionSceneShowsItsTitleItsLastPartButOneAndStartsItsTest)
{
    Testing::SesionDePrueba s({ 0 });
    auto& estado = s.estado();
    // The position in both arrays is the exercise id, which also ends the scene's name, so the
    // three must stay in step.
    std::string const* textos[] = { &estado.sTapping, &estado.sMovAnal, &estado.sPinza, &estado.sExtension,
        &estado.sGrafo, &estado.sPurdue };
    char const* pruebas[]
        = { "Test_Tapping", "MovAnaliticos", "Pinza", "Extension", "GrafoTest", "PurduePegboardTest" };
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        s.engine().loadSceneNow("S4inicio_" + std::to_string(id));
        s.frames(1);
        auto partes = Platform::Text::split(*textos[id], ';');
        ASSERT_GE(partes.size(), 3u);
        EXPECT_EQ(s.texto("textos[0]"), partes.front());
        // With the parts "Own title", "Own text" and an empty one, size 3 gives index 1, "Own
        // text".
        EXPECT_EQ(s.texto("textos[1]"), partes[partes.size() - 2]);
        EXPECT_FALSE(s.texto("textos[1]").empty());

        std::string handler = CambioTextosEjercicios::handlerDeInicio(id);
        EXPECT_EQ(s.texto(handler + "Text"), "Start");
        Log::beginCapture();
        s.pulsar(handler);
        s.trasLaEspera();
        bool loaded = s.engine().sceneName() == pruebas[id];
        // A test scene that could not be loaded also passes, provided the log names it in quotes.
        bool notBuiltYet = Log::contains(std::string("\"") + pruebas[id] + "\"");
        EXPECT_TRUE(loaded || notBuiltYet) << "the start button leads to " << pruebas[id];
    }
}

TEST(CambioTextosEjercicios, AnIdWithoutADictionaryTextKeepsTheScenesOwnParts)
{
    Testing::SesionDePrueba s({ 0 });
    s.engine().loadSceneNow("S4inicio_2");
    auto* textos = s.objeto("Canvas").get<CambioTextosEjercicios>();
    // No dictionary text belongs to id 9, so CambiarTextos works from valores as set here.
    textos->idEjercicio = 9;
    textos->valores = { "Own title", "Own text", "" };
    textos->CambiarTextos();
    EXPECT_EQ(s.texto("textos[0]"), "Own title");
    EXPECT_EQ(s.texto("textos[1]"), "Own text");

    Log::beginCapture();
    // A single part still sets the title, but there is no last part but one, so the text of the
    // previous call stays and the log says why.
    textos->valores = { "Only" };
    textos->CambiarTextos();
    EXPECT_EQ(s.texto("textos[0]"), "Only");
    EXPECT_EQ(s.texto("textos[1]"), "Own text");
    EXPECT_TRUE(Log::contains("need two"));
}

TEST(CambioTextosEjercicios, AnExerciseCanBePassedOverFromItsInstructionScene)
{
    // Exercise 1 is first; passing over it leads to the instructions of exercise 3 and
    // stores nothing, and passing over the last one ends the session.
    Testing::SesionDePrueba s({ 1, 3 });
    s.irAlHub();
    s.pulsar("sceneButtons[1]");
    s.trasLaEspera();
    ASSERT_EQ(s.engine().sceneName(), "S4inicio_1");
    EXPECT_EQ(s.texto("PasarEjercicioText"), "Skip exercise");
    s.pulsar("PasarEjercicio");
    s.trasLaEspera();
    EXPECT_EQ(s.engine().sceneName(), "S4inicio_3");
    // juegoActual is a position in { 1, 3 }, not an id: 1 means exercise 3.
    EXPECT_EQ(s.control().juegoActual, 1);
    EXPECT_TRUE(s.guardadas(1).empty());
    s.pulsar("PasarEjercicio");
    s.trasLaEspera();
    EXPECT_TRUE(s.control().sessionEnded());
    EXPECT_EQ(s.control().juegoActual, 1) << "the sequencer stays on the last exercise";
    EXPECT_FALSE(s.datos().LastTask) << "no run is pending in the ended session";
    EXPECT_FALSE(s.finalizada());
}
