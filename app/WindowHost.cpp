#include "app/WindowHost.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/services/Display.h"
#include "platform/services/Services.h"
#include "screens/ScreenSizeEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QInputDevice>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <utility>

using Platform::InputEvent;

WindowHost::WindowHost(Platform::Engine& engine, Pacing pacing)
    : m_engine(engine)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle("Marevo");
    setMouseTracking(false);
    if (QScreen* s = screen())
        resize(openingSize(*s, QSize(m_engine.screenWidth(), m_engine.screenHeight())));
    else
        resize(1200, 800);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    adjustRefreshRate();
    m_clock.start();
    m_lastNanos = m_clock.nsecsElapsed();
    m_displayPaced = pacing == Pacing::Display;
    m_wakeTimer.setSingleShot(true);
    m_wakeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeTimer, &QTimer::timeout, this, [this] { wake(); });
    if (m_displayPaced)
        m_timer.start();
}

void WindowHost::wake()
{
    m_idleFrames = 0;
    if (!m_displayPaced || m_timer.isActive())
        return;
    m_wakeTimer.stop();
    // The wait was no frame: the clock moves on by it, and the first frame after it is
    // one ordinary frame long, so that nothing takes the wait for a stalled frame.
    qint64 now = m_clock.nsecsElapsed();
    double frameSeconds = m_timer.interval() / 1000.0;
    m_engine.passIdleTime((now - m_lastNanos) / 1e9 - frameSeconds);
    m_lastNanos = now - static_cast<qint64>(frameSeconds * 1e9);
    m_timer.start();
    tick();
}

void WindowHost::sleepIfIdle()
{
    // Two idle frames in a row, so that whatever the last frame set going has shown.
    if (!m_engine.idle()) {
        m_idleFrames = 0;
        return;
    }
    if (++m_idleFrames < 2)
        return;
    m_timer.stop();
    if (auto due = m_engine.secondsUntilNextWake())
        m_wakeTimer.start(static_cast<int>(std::ceil(*due * 1000)));
}

void WindowHost::scriptFrame(double dt)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    reportDisplay();
    followDisplaySize();
    // The tick is now on the steady clock, so that events arriving before the next frame
    // are placed after it by what they waited. A frame that ran late is taken as long as
    // it was: with the script's fixed step the engine's clock would fall behind the
    // events' stamps and squeeze the times between them.
    qint64 now = m_clock.nsecsElapsed();
    double const real = m_scriptStarted ? std::max(0.0, (now - m_lastNanos) / 1e9) : dt;
    m_scriptStarted = true;
    m_lastNanos = now;
    m_engine.frame(real);
    // Painted at once, so that what the window shows always matches the frame just run.
    if (m_engine.drewLastFrame())
        repaint();
}

bool WindowHost::waitUntilShown(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!(windowHandle() && windowHandle()->isExposed())) {
        if (waited.elapsed() >= milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

QImage WindowHost::picture()
{
    return grab().toImage();
}

double WindowHost::engineNow() const
{
    return m_engine.time() + std::max<qint64>(0, m_clock.nsecsElapsed() - m_lastNanos) / 1e9;
}

void WindowHost::queue(InputEvent event, QInputEvent const& source)
{
    // The X server and the kernel stamp on the steady clock; its reading now lets a late
    // delivery keep its stamp exactly.
    double const arrival = engineNow();
    double const steadyMs
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
    event.time = m_eventClocks[source.device()].map(source.timestamp(), arrival, steadyMs);
    m_engine.queueInput(std::move(event));
}

void WindowHost::adjustRefreshRate()
{
    // Times are taken from the events themselves; the frame runs as often as the display
    // refreshes so that what the patient sees follows the fingers closely.
    double hz = screen() ? screen()->refreshRate() : 60.0;
    if (hz < 30 || hz > 500)
        hz = 60.0;
    m_timer.setInterval(std::max(1, static_cast<int>(1000.0 / hz)));
}

void WindowHost::tick()
{
    qint64 now = m_clock.nsecsElapsed();
    // The real frame time, however long, so that the engine's clock keeps to the steady
    // clock the events are mapped onto. The engine logs a long frame so that a stalled run
    // can be recognised.
    double dt = std::max(0.0, (now - m_lastNanos) / 1e9);
    m_lastNanos = now;
    reportDisplay();
    followDisplaySize();
    m_engine.frame(dt);
    if (m_engine.services().quitRequested()) {
        m_timer.stop();
        QApplication::quit();
        return;
    }
    // A frame that drew nothing leaves the window's picture as it is.
    if (m_engine.drewLastFrame())
        update();
    sleepIfIdle();
}

QSize WindowHost::openingSize(QScreen const& screen, QSize frame)
{
    return openingSize(screen.availableGeometry().size(), frame);
}

QSize WindowHost::openingSize(QSize availableArea, QSize frame)
{
    // A title bar and the window's borders take about this much of the free area.
    constexpr int decorations = 48;
    QSize free = availableArea - QSize(16, decorations);
    if (free.width() <= 0 || free.height() <= 0 || frame.isEmpty())
        return QSize(1200, 800);
    double scale = std::min(free.width() / double(frame.width()), free.height() / double(frame.height()));
    return QSize(static_cast<int>(std::floor(frame.width() * scale)),
        static_cast<int>(std::floor(frame.height() * scale)));
}

bool WindowHost::isTablet(QScreen const& screen)
{
    bool touch = false;
    for (auto const* device : QInputDevice::devices())
        touch = touch || device->type() == QInputDevice::DeviceType::TouchScreen;
    QSizeF mm = screen.physicalSize();
    double inches = std::hypot(mm.width(), mm.height()) / 25.4;
    return touch && inches > 0 && inches <= tabletDiagonalInches;
}

QSize WindowHost::displaySize() const
{
    QRectF v = viewport();
    double ratio = devicePixelRatioF();
    return QSize(std::max(1, static_cast<int>(std::lround(v.width() * ratio))),
        std::max(1, static_cast<int>(std::lround(v.height() * ratio))));
}

void WindowHost::followDisplaySize()
{
    // The frame is drawn for the pixels the window shows it on, so that text and lines
    // are sharp at every size; the framebuffer that input and distances use stays. A
    // resize is followed at the next frame, until which the last picture is scaled.
    QSize size = displaySize();
    auto const& shown = m_engine.displayImage();
    if (shown.width() != size.width() || shown.height() != size.height())
        m_engine.setDisplaySize(size.width(), size.height());
}

void WindowHost::reportDisplay()
{
    // The exercises measure in framebuffer pixels, so the density they need is pixels of
    // the framebuffer per inch of glass as the window shows the frame now: the screen's
    // density over the scale of the frame in the window. A resize, another screen or
    // another resolution changes it, and it is stored again then, from the source it came
    // from (measured, or a diagonal chosen by hand).
    auto& display = m_engine.services().display();
    QScreen* s = screen();
    QRectF v = viewport();
    if (!s || v.width() <= 0 || v.height() <= 0) {
        display.setDensity(std::nullopt);
        display.setFrameScale(std::nullopt);
        return;
    }
    // What the stored density depends on, to see whether any of it changed.
    auto figures = [&display] {
        auto d = display.density().value_or(Platform::Display::Density {});
        auto r = display.largestResolution().value_or(Platform::Display::Size {});
        return std::array<float, 5> { d.x, d.y, display.frameScale().value_or(0), static_cast<float>(r.width),
            static_cast<float>(r.height) };
    };
    auto before = figures();
    std::string identityBefore = display.screenIdentity();
    double ratio = s->devicePixelRatio();
    display.setScreenIdentity(identityOf(*s));
    display.setLargestResolution(Platform::Display::Size {
        static_cast<int>(s->size().width() * ratio), static_cast<int>(s->size().height() * ratio) });
    // The viewport is in logical pixels, the screen's resolution in device pixels.
    display.setFrameScale(static_cast<float>(m_engine.screenWidth() / (v.width() * ratio)));
    display.setDensity(Platform::Display::Density {
        static_cast<float>(s->physicalDotsPerInchX() * m_engine.screenWidth() / v.width()),
        static_cast<float>(s->physicalDotsPerInchY() * m_engine.screenHeight() / v.height()) });
    auto after = figures();
    bool changed = identityBefore != display.screenIdentity();
    for (size_t i = 0; i < after.size(); ++i)
        changed = changed || std::abs(after[i] - before[i]) > 1e-4f * std::max(1.f, std::abs(before[i]));
    if (changed)
        ScreenSizeEdit::recomputeStoredDensity(
            m_engine.services(), m_engine.screenWidth(), m_engine.screenHeight());
}

std::string WindowHost::identityOf(QScreen const& screen)
{
    // A diagonal chosen by hand belongs to the screen it was chosen on: another screen,
    // or this one reporting another size, starts again from its own measurement.
    QSize pixels = screen.size() * screen.devicePixelRatio();
    QSizeF mm = screen.physicalSize();
    std::string name = screen.name().toStdString();
    for (QString const& part : { screen.manufacturer(), screen.model() }) {
        if (!part.isEmpty())
            name += " " + part.toStdString();
    }
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    return name + " / " + std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + " px / "
        + std::to_string(std::lround(mm.width())) + "x" + std::to_string(std::lround(mm.height())) + " mm";
}

QRectF WindowHost::viewport() const
{
    double fbw = m_engine.screenWidth();
    double fbh = m_engine.screenHeight();
    double scale = std::min(width() / fbw, height() / fbh);
    double w = fbw * scale;
    double h = fbh * scale;
    // The frame starts on a whole device pixel, so that its picture is placed one to one.
    double ratio = devicePixelRatioF();
    double left = std::round((width() - w) / 2 * ratio) / ratio;
    double top = std::round((height() - h) / 2 * ratio) / ratio;
    return QRectF(left, top, w, h);
}

Platform::Vec2 WindowHost::toScreen(QPointF p) const
{
    QRectF v = viewport();
    double x = (p.x() - v.left()) / v.width() * m_engine.screenWidth();
    double yDown = (p.y() - v.top()) / v.height() * m_engine.screenHeight();
    return { static_cast<float>(x), static_cast<float>(m_engine.screenHeight() - yDown) };
}

bool WindowHost::onFrame(QPointF windowPoint) const
{
    return viewport().contains(windowPoint);
}

void WindowHost::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRectF v = viewport();
    // Only the bands beside the frame; the frame covers the rest.
    QRegion bands = QRegion(rect()) - QRegion(v.toAlignedRect());
    for (QRect const& band : bands)
        p.fillRect(band, QColor(20, 16, 26));
    QImage const& frame = m_engine.displayImage();
    if (frame.size() == displaySize()) {
        // Drawn for these very pixels: the viewport holds exactly as many device pixels,
        // so the picture is placed one to one.
        p.drawImage(v, frame, QRectF(frame.rect()));
    } else {
        // Until the first frame at the window's size is drawn.
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(v, frame);
    }
}

bool WindowHost::event(QEvent* e)
{
    bool handled = routeEvent(e);
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::ScreenChangeInternal:
        // Whatever the window system delivers may change what the frame shows.
        wake();
        break;
    default:
        break;
    }
    return handled;
}
