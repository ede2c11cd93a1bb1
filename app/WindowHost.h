#pragma once

#include "platform/engine/EventClock.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

class QInputDevice;
class QInputEvent;

namespace Platform {
class Engine;
struct InputEvent;
struct Vec2;
} // namespace Platform

// The window: runs a frame at the display's refresh rate with the real frame time,
// shows the frame at the largest size that fits, letter-boxed and drawn for the window's
// own pixels, and turns Qt's touches, mouse, wheel and keys into the engine's input, in
// framebuffer pixels from the lower-left corner.
class WindowHost : public QWidget {
public:
    // Who runs the frames: the window's own timer at the display's refresh rate with the
    // real frame time, or a scenario, one step at a time through scriptFrame.
    enum class Pacing {
        Display,
        Script,
    };
    explicit WindowHost(Platform::Engine& engine, Pacing pacing = Pacing::Display);

    // One frame of a scenario: the window's pending events (its input included), the
    // display's size and density as the window shows the frame now, the frame, and its
    // picture on the window. The frame is as long as it really was since the last one
    // (the first one `dt`), as in use, so that the engine's clock keeps to the steady
    // clock the window system's events are mapped onto even when the machine is busy.
    void scriptFrame(double dt);
    // Waits, handling the window's events, until the window system shows the window or
    // the time runs out; false when it never showed.
    bool waitUntilShown(int milliseconds);
    // The window's own picture as it shows it now, bands included, in device pixels.
    QImage picture();
    // Whether the window's frames run now; they stop while the engine is idle and start
    // again at the next input, or when a delayed call or a routine falls due.
    bool framesRunning() const { return m_timer.isActive(); }

    // The largest size of the frame's shape that fits the screen's free area, with room
    // for the window's title bar.
    static QSize openingSize(QScreen const& screen, QSize frame);
    static QSize openingSize(QSize availableArea, QSize frame);
    // A tablet: a touch screen of at most this diagonal, where the program fills it.
    static bool isTablet(QScreen const& screen);
    static constexpr double tabletDiagonalInches = 13.5;
    // The screen's name, resolution and reported size in millimetres, in one line.
    static std::string identityOf(QScreen const& screen);

    // Where a point of the window lands on the framebuffer, in its pixels from the
    // lower-left corner.
    Platform::Vec2 toScreen(QPointF windowPoint) const;
    // Whether the point lies on the frame rather than in the bands beside it. A finger or
    // a click that lands in a band is no touch of the screen, so it and its moves are
    // dropped; one that lands on the frame is followed wherever it goes.
    bool onFrame(QPointF windowPoint) const;
    // The window's picture of the frame, in device pixels, and where it goes.
    QSize displaySize() const;
    QRectF viewport() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery) const override;

private:
    void tick();
    bool routeEvent(QEvent*);
    // Starts the frames again after an idle wait.
    void wake();
    // Stops the frames when the engine is idle, waking for what falls due.
    void sleepIfIdle();
    void adjustRefreshRate();
    void followDisplaySize();
    void reportDisplay();
    // Queues the event with the time the window system stamped on `source`, mapped onto
    // the engine's clock.
    void queue(Platform::InputEvent event, QInputEvent const& source);
    // Now on the engine's clock: the last frame's tick plus the time since.
    double engineNow() const;

    Platform::Engine& m_engine;
    QTimer m_timer;
    // Fires when the earliest delayed call or routine of an idle engine falls due.
    QTimer m_wakeTimer;
    bool m_displayPaced { true };
    // Frames in a row after which the engine was idle.
    int m_idleFrames { 0 };
    QElapsedTimer m_clock;
    qint64 m_lastNanos { 0 };
    bool m_scriptStarted { false };
    bool m_mouseDown { false };
    // The fingers that Qt reported down and not yet up, for a cancel that names none.
    std::vector<int> m_fingersDown;
    // The fingers that landed in a band, until they lift.
    std::vector<int> m_fingersOffFrame;
    // One clock per input device, since each may stamp on a clock of its own.
    std::map<QInputDevice const*, Platform::EventClock> m_eventClocks;
};
