#include "app/WindowHost.h"

#include "app/Application.h"
#include "app/ScenarioRunner.h"
#include "core/AccessBBDD.h"
#include "core/EstadoJuego.h"
#include "exercises/pinch/Test.h"
#include "exercises/tapping/Toques.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Ui.h"
#include "screens/ScreenSizeEdit.h"
#include "support/SesionDePrueba.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtesttouch.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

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

TEST(WindowHost, DrawsTheFrameForTheWindowsOwnPixelsAndMapsInputBackExactly)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    auto& engine = app.engine();
    WindowHost window(app.engine());
    window.resize(1280, 720);
    // The frame's shape fits 1080 x 720 in the middle, with bands of 100 on either side.
    EXPECT_EQ(window.viewport(), QRectF(100, 0, 1080, 720));
    ASSERT_TRUE(esperar([&] { return engine.displayImage().size() == window.displaySize(); }));
    EXPECT_EQ(window.displaySize(), QSize(1080, 720) * window.devicePixelRatioF());
    // What input and distances use is the framebuffer's pixels, whatever the window.
    EXPECT_EQ(engine.screenWidth(), 1620);
    EXPECT_EQ(engine.framebuffer().size(), QSize(1620, 1080));
    struct Case {
        QPointF window;
        Platform::Vec2 framebuffer;
    };
    for (auto const& c : { Case { { 100, 720 }, { 0, 0 } }, Case { { 1180, 0 }, { 1620, 1080 } },
             Case { { 640, 360 }, { 810, 540 } }, Case { { 100 + 1080 / 3.0, 240 }, { 540, 720 } } }) {
        auto p = window.toScreen(c.window);
        EXPECT_NEAR(p.x, c.framebuffer.x, 1e-3) << c.window.x() << "," << c.window.y();
        EXPECT_NEAR(p.y, c.framebuffer.y, 1e-3) << c.window.x() << "," << c.window.y();
    }

    // The window's picture is the captured frame at its size: a band of colour in the
    // one lies where it lies in the other.
    QImage shown = engine.displayImage().convertToFormat(QImage::Format_RGB32);
    QImage captured
        = engine.framebuffer().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int far = 0;
    for (int y = 0; y < shown.height(); y += 9) {
        for (int x = 0; x < shown.width(); x += 9) {
            QColor a = shown.pixelColor(x, y), b = captured.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                > 90)
                ++far;
        }
    }
    EXPECT_LT(far, shown.width() * shown.height() / 81 / 50) << "more than 2 % of the samples differ";
}

TEST(WindowHost, OpensAtTheLargestSizeOfTheFramesShapeThatFits)
{
    struct Case {
        QSize available;
        QSize opening;
    };
    for (auto const& c : { Case { { 1920, 1200 }, { 1728, 1152 } }, Case { { 1920, 1040 }, { 1488, 992 } },
             Case { { 1280, 800 }, { 1128, 752 } }, Case { { 0, 0 }, { 1200, 800 } } }) {
        EXPECT_EQ(WindowHost::openingSize(c.available, { 1620, 1080 }), c.opening) << c.available.width();
    }
}

TEST(WindowHost, TheMouseWheelScrollsThePatientList)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    auto& engine = app.engine();
    engine.runFrames(2, 1.0 / 60);
    auto* estado = EstadoJuego::estadoJuego;
    for (int i = 0; i < 40; ++i)
        estado->acceso->createUser(
            "Paciente " + std::to_string(100 + i), "1/1/1970", 1, "", "", "01/01/2024 10:00", 1, 0);
    engine.loadSceneNow("S2buscarUsuario");
    WindowHost window(app.engine());
    window.resize(1620, 1080);
    engine.runFrames(2, 1.0 / 60);
    auto* list = engine.findComponent<Platform::ScrollList>("parentScroll");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->scrollOffset(), 0);
    Platform::Box box = list->object().box();
    QPointF over(box.center().x, 1080 - box.center().y);
    QWheelEvent down(over, window.mapToGlobal(over), {}, { 0, -240 }, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &down);
    engine.runFrames(1, 1.0 / 60);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 200) << "two notches, about two rows";
    QWheelEvent up(over, window.mapToGlobal(over), {}, { 0, 120 }, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &up);
    engine.runFrames(1, 1.0 / 60);
    EXPECT_FLOAT_EQ(list->scrollOffset(), 100);
}

// The bands beside the frame are not the screen: a click or a finger there must not count
// as a tap, nor press anything, while the same press on the frame does.
TEST(WindowHost, APressInTheBandsBesideTheFrameReachesNothing)
{
    Testing::SesionDePrueba s({ 0 });
    auto& engine = s.engine();
    engine.loadSceneNow("Test_Tapping");
    WindowHost window(engine);
    // The frame fills the width, with bands of 60 above and below.
    window.resize(1620, 1200);
    ASSERT_EQ(window.viewport(), QRectF(0, 60, 1620, 1080));
    s.frames(4 * 60); // past the countdown
    auto* toques = engine.findComponent<Toques>("Toques");
    ASSERT_NE(toques, nullptr);
    auto pulsar = [&](QPointF at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &down);
        s.frames(1);
        QMouseEvent up(QEvent::MouseButtonRelease, at, window.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &up);
        s.frames(1);
    };
    // Through the system's own touch delivery, so that each point has its position.
    window.show();
    ASSERT_TRUE(esperar([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    ASSERT_EQ(window.viewport(), QRectF(0, 60, 1620, 1080));
    // The test owns the device Qt makes for it.
    std::unique_ptr<QPointingDevice> pantalla(QTest::createTouchDevice());
    auto tocar = [&](int finger, QPoint at) {
        QTest::touchEvent(&window, pantalla.get()).press(finger, at, &window);
        s.frames(1);
        QTest::touchEvent(&window, pantalla.get()).release(finger, at, &window);
        s.frames(1);
    };
    for (QPoint band : { QPoint(810, 20), QPoint(100, 1190), QPoint(1600, 59) }) {
        pulsar(band);
        tocar(4, band);
    }
    s.frames(1);
    EXPECT_EQ(toques->taps.size(), 0u);
    EXPECT_EQ(engine.input().touchCount(), 0);

    pulsar({ 810, 600 });
    pulsar({ 200, 61 });
    tocar(5, { 1000, 700 });
    EXPECT_EQ(toques->taps.size(), 3u);
}

// What a clinician measures is on the glass: the same two fingertips give the same
// centimetres however large the window shows the frame, letter-boxed or not.
TEST(WindowHost, APinchMeasuresTheSameCentimetresAtEveryWindowSize)
{
    Testing::SesionDePrueba s({ 2 });
    auto& engine = s.engine();
    auto& settings = s.app.services().settings();
    WindowHost window(engine);
    window.show();
    ASSERT_TRUE(esperar([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    QScreen* screen = window.screen();
    double perInch = (screen->physicalDotsPerInchX() + screen->physicalDotsPerInchY()) / 2;
    // Five centimetres across, in the window's pixels.
    int apart = static_cast<int>(std::lround(5 / 2.54 * screen->physicalDotsPerInchX()));
    // The test owns the device Qt makes for it.
    std::unique_ptr<QPointingDevice> pantalla(QTest::createTouchDevice());
    std::vector<float> measured;
    for (QSize size : { QSize(810, 540), QSize(1400, 1100), QSize(1620, 800) }) {
        SCOPED_TRACE(size.width());
        window.resize(size);
        double expected = perInch * 1620 / window.viewport().width();
        ASSERT_TRUE(esperar([&] { return std::abs(settings.getFloat("dpi") - expected) < 0.01; }))
            << "stored " << settings.getFloat("dpi") << ", expected " << expected;
        engine.loadSceneNow("Pinza");
        s.frames(2);
        ASSERT_EQ(s.runner.runText("click botonesDedos[0]\n", "steps").message, "");
        QPoint centre = window.viewport().center().toPoint();
        QTest::touchEvent(&window, pantalla.get())
            .press(0, centre - QPoint(apart / 2, 0), &window)
            .press(1, centre + QPoint(apart - apart / 2, 0), &window);
        s.frames(2);
        QTest::touchEvent(&window, pantalla.get())
            .release(0, centre - QPoint(apart / 2, 0), &window)
            .release(1, centre + QPoint(apart - apart / 2, 0), &window);
        s.frames(2);
        auto* pinza = engine.findComponent<::Test>("Test");
        ASSERT_NE(pinza, nullptr);
        measured.push_back(pinza->distanciaMaxima);
    }
    // The stored density is the mean across and down, with which the distance is read.
    double onGlass = apart / perInch * 2.54;
    for (float cm : measured)
        EXPECT_NEAR(cm, onGlass, 0.01);
}

namespace {

// Makes a delayed call when it starts and counts it, to see that an idle window still
// wakes for one.
struct Despertador : Platform::Component {
    int sonado { 0 };
    Despertador()
    {
        bind("Sonar", [this] { ++sonado; });
    }
    void start() override { invoke("Sonar", 0.3); }
};

} // namespace

TEST(WindowHost, AnIdleScreenRunsNoFramesUntilInputOrADelayedCallFallsDue)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    auto& engine = app.engine();
    WindowHost window(engine);
    window.resize(810, 540);
    window.show();
    // The start screen shows and then waits: its frames stop.
    ASSERT_TRUE(esperar([&] { return !window.framesRunning(); }));
    long long parado = engine.frameCount();
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(engine.frameCount(), parado) << "an idle screen runs no frames";

    // A click starts them at once, and they stop again once it has shown.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    EXPECT_GT(engine.frameCount(), parado);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
    ASSERT_TRUE(esperar([&] { return !window.framesRunning(); }));

    // A delayed call falls due on time while the window waits idle, the wait counted as
    // time passed.
    auto& despertador = engine.find("Canvas")->addChild("despertador").add<Despertador>();
    double antes = engine.time();
    reloj.restart();
    QWheelEvent wheel(QPointF(6, 6), QPointF(6, 6), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&window, &wheel);
    ASSERT_TRUE(esperar([&] { return !window.framesRunning(); }));
    EXPECT_EQ(despertador.sonado, 0);
    ASSERT_TRUE(esperar([&] { return despertador.sonado == 1; }));
    EXPECT_GE(reloj.elapsed(), 280);
    EXPECT_NEAR(engine.time() - antes, 0.3, 0.05);
    EXPECT_TRUE(esperar([&] { return !window.framesRunning(); }));
}

TEST(WindowHost, AWindowScreenshotFailsNamingACutOrTooSmallText)
{
    Testing::TempDir data;
    Application app({ data.path().string(), "", false });
    auto& engine = app.engine();
    engine.setSceneList({ "Audited" });
    engine.registerScene("Audited", [](Platform::Object& root) {
        Platform::Ui::label(root, "wide", Platform::Rect::centered(800, 700, 160, 40),
            "A caption far too long for its box", Platform::Theme::textMinimum);
        Platform::Ui::label(root, "tiny", Platform::Rect::centered(800, 300, 600, 60), "Small print",
            Platform::Theme::textMinimum - 6);
    });
    ASSERT_TRUE(engine.loadSceneNow("Audited"));
    WindowHost window(engine, WindowHost::Pacing::Script);
    window.resize(1280, 720);
    window.show();
    ASSERT_TRUE(window.waitUntilShown(10000));
    Platform::ScenarioRunner runner(engine);
    runner.setFrameDriver({ {}, [&window](double dt) { window.scriptFrame(dt); } });
    runner.setWindowCapture([&window](std::string const& path) {
        QImage picture = window.picture();
        return !picture.isNull() && picture.save(QString::fromStdString(path), "PNG");
    });
    auto shot = (data.path() / "window.png").string();
    auto result = runner.runText("frames 3\nscreenshot window " + shot + "\n", "audited.scn");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find("\"wide\""), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("is cut short"), std::string::npos) << result.message;
    // At the window's scale 22 units are 22 x 720 / 1080 = 14.67 pixels, rounded up to a
    // font of 15 pixels: 22.5 units, where the frame would have drawn 22.
    EXPECT_NE(
        result.message.find("\"tiny\" (\"Small print\") is drawn at 22.5 units, below 28"), std::string::npos)
        << result.message;
    // The picture is written all the same, for a look at what failed.
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The check read the window's own layout, a frame of 1080 x 720 pixels.
    EXPECT_EQ(engine.displayImage().size(), window.displaySize());
}
