#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace Platform {
class Engine;
struct Vec2;
} // namespace Platform

// The window: runs a frame at the display's refresh rate with the real frame time,
// shows the framebuffer scaled to fit and letter-boxed, and turns Qt's touches, mouse
// and keys into the engine's input, in screen pixels from the lower-left corner.
class WindowHost : public QWidget {
public:
    explicit WindowHost(Platform::Engine& engine);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery) const override;

private:
    void tick();
    QRectF viewport() const;
    Platform::Vec2 toScreen(QPointF windowPoint) const;
    void adjustRefreshRate();
    void reportDisplay();

    Platform::Engine& m_engine;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastNanos { 0 };
    bool m_mouseDown { false };
    // The fingers that Qt reported down and not yet up, for a cancel that names none.
    std::vector<int> m_fingersDown;
};
