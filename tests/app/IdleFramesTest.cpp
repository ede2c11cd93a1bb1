#include "platform/engine/Engine.h"
#include "support/SesionDePrueba.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

long long drawnOver(Engine& engine, int frames)
{
    long long before = engine.framesDrawn();
    engine.runFrames(frames, 1.0 / 60);
    return engine.framesDrawn() - before;
}

} // namespace

// A static screen must leave the processor alone: on a tablet's battery a screen drawn
// sixty times a second for nothing costs hours.
TEST(IdleFrames, ScreensThatMeasureNothingDrawOnlyTheFramesInWhichSomethingChanged)
{
    Testing::SesionDePrueba s({ 0, 5 });
    auto& engine = s.engine();
    engine.setRenderingEnabled(true);
    ASSERT_TRUE(s.estado().acceso->createEjercicio(Ejercicio(0, s.idSesion(), "12;1;0.4;0.4;"), 0));

    struct Screen {
        char const* scene;
        Vec2 emptySpot; // canvas units, where a tap presses nothing
    };
    // The hub first: the start screen ends the session that the hub needs.
    for (auto const& screen : { Screen { "S5ResultadosEntreEjercicios", { 810, 300 } },
             Screen { "S2buscarUsuario", { 1400, 200 } }, Screen { "S1login", { 1200, 1000 } } }) {
        SCOPED_TRACE(screen.scene);
        engine.loadSceneNow(screen.scene);
        EXPECT_GT(drawnOver(engine, 30), 0) << "the new screen is drawn";
        EXPECT_FALSE(engine.measuring());
        EXPECT_EQ(drawnOver(engine, 120), 0) << "two idle seconds draw nothing";

        // A touch is drawn, and once it has been the screen is idle again.
        engine.queueInput({ InputEvent::Type::TouchDown, 0, engine.canvasToScreen(screen.emptySpot) });
        EXPECT_EQ(drawnOver(engine, 1), 1);
        engine.queueInput({ InputEvent::Type::TouchUp, 0, engine.canvasToScreen(screen.emptySpot) });
        EXPECT_EQ(drawnOver(engine, 1), 1);
        EXPECT_EQ(drawnOver(engine, 60), 0);
    }

    // What is captured is the screen as it stands, however long nothing was drawn.
    QImage before = engine.framebuffer().copy();
    engine.runFrames(30, 1.0 / 60);
    EXPECT_EQ(engine.framebuffer(), before);
}

TEST(IdleFrames, TypingAndTheCaretDrawOnlyWhenTheyChangeTheField)
{
    Testing::SesionDePrueba s({ 0 });
    auto& engine = s.engine();
    engine.setRenderingEnabled(true);
    engine.loadSceneNow("S2buscarUsuario");
    engine.runFrames(30, 1.0 / 60);
    ASSERT_EQ(s.runner.runText("type @BuscarPorNombre ana\n", "steps").message, "");
    // The field has lost its focus once the typing ended: nothing blinks.
    EXPECT_EQ(drawnOver(engine, 120), 0);
}

TEST(IdleFrames, AMeasuringSceneDrawsEveryFrame)
{
    Testing::SesionDePrueba s({ 0 });
    auto& engine = s.engine();
    engine.setRenderingEnabled(true);
    engine.loadSceneNow("Test_Tapping");
    engine.runFrames(2, 1.0 / 60);
    EXPECT_TRUE(engine.measuring());
    EXPECT_EQ(drawnOver(engine, 120), 120);
}
