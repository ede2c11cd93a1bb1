#include "app/WindowHost.h"

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "screens/ScreenSizeEdit.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QTouchEvent>
#include <gtest/gtest.h>

namespace {

// Lets the window run its frames until the condition holds or a second has passed.
template<typename Condition> bool esperar(Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

} // namespace

TEST(WindowHost, ReportsFramebufferPixelsPerInchAsShownAndStoresThemAgainOnAResize)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    double perInch = screen->physicalDotsPerInchX();
    auto& display = app.services().display();
    auto& settings = app.services().settings();
    {
        WindowHost window(app.engine());
        // The frame of 1620 pixels is shown 810 logical pixels wide: each framebuffer
        // pixel is half a screen pixel, so an inch of glass holds twice as many.
        window.resize(810, 540);
        ASSERT_TRUE(esperar([&] { return display.density().has_value(); }));
        EXPECT_NEAR(display.density()->x, perInch * 2, 0.01);
        EXPECT_NEAR(settings.getFloat("dpi"), (display.density()->x + display.density()->y) / 2, 0.01);

        window.resize(1620, 1080);
        ASSERT_TRUE(esperar([&] { return std::abs(settings.getFloat("dpi") - perInch) < 0.5; }));
        EXPECT_NEAR(display.density()->x, perInch, 0.01);
        ASSERT_TRUE(display.largestResolution().has_value());
        EXPECT_EQ(display.largestResolution()->width,
            static_cast<int>(screen->size().width() * screen->devicePixelRatio()));
    }
}

TEST(WindowHost, AResizeAfterASizeChosenByHandKeepsTheChosenDiagonal)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    auto& settings = app.services().settings();
    WindowHost window(app.engine());
    window.resize(810, 540);
    ASSERT_TRUE(esperar([&] { return app.services().display().frameScale().has_value(); }));
    Platform::ScenarioRunner runner(app.engine());
    auto r = runner.runText("click @toggleSizes\nclick @GetDpi(10.1)\n", "steps");
    ASSERT_TRUE(r.ok) << r.message;
    float elegida = settings.getFloat("dpi");
    float medida = (app.services().display().density()->x + app.services().display().density()->y) / 2;
    ASSERT_GT(std::abs(elegida - medida), 1) << "the screen's measurement must differ to tell them apart";

    // Twice as large a window shows each framebuffer pixel on twice the glass.
    window.resize(1620, 1080);
    ASSERT_TRUE(esperar([&] { return std::abs(settings.getFloat("dpi") - elegida / 2) < 0.01; }))
        << "stored " << settings.getFloat("dpi") << ", chosen at half size " << elegida;
    EXPECT_FLOAT_EQ(settings.getFloat(ScreenSizeEdit::chosenDiagonalKey), 10.1f);
}

TEST(WindowHost, ACancelledTouchSequenceLiftsEveryFingerItLeftDown)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    WindowHost window(app.engine());
    window.resize(1620, 1080);
    QPointingDevice device("pantalla", 1, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
    auto enviar = [&](QEvent::Type type, QList<QEventPoint> points) {
        QTouchEvent event(type, &device, Qt::NoModifier, points);
        QCoreApplication::sendEvent(&window, &event);
    };
    enviar(QEvent::TouchBegin,
        { QEventPoint(3, QEventPoint::Pressed, { 100, 100 }, { 100, 100 }),
            QEventPoint(7, QEventPoint::Pressed, { 300, 200 }, { 300, 200 }) });
    app.engine().frame(1.0 / 60);
    ASSERT_EQ(app.engine().input().touchCount(), 2);

    // The system takes the gesture over: Qt's cancel names no point.
    enviar(QEvent::TouchCancel, {});
    app.engine().frame(1.0 / 60);
    app.engine().frame(1.0 / 60);
    EXPECT_EQ(app.engine().input().touchCount(), 0);

    // The same finger lands again and is seen landing, not as a finger that never lifted.
    enviar(QEvent::TouchBegin, { QEventPoint(3, QEventPoint::Pressed, { 120, 100 }, { 120, 100 }) });
    app.engine().frame(1.0 / 60);
    ASSERT_EQ(app.engine().input().touchCount(), 1);
    EXPECT_EQ(app.engine().input().getTouch(0).phase, Platform::TouchPhase::Began);
}
