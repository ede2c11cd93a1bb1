// The window's input: touches, the mouse as one finger, the wheel, keys and text from an
// input method, turned into the engine's input events.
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

// Called by event(), which wakes the frames afterwards. Touches are dealt with here in full; the
// rest goes on to QWidget::event, which calls the mouse, wheel, key and input method handlers
// below.
bool WindowHost::routeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* te = static_cast<QTouchEvent*>(e);
        if (e->type() == QEvent::TouchCancel) {
            // Qt cancels a touch sequence without naming its points, so every finger
            // still down is cancelled; otherwise it would stay down in the engine.
            for (int id : std::exchange(m_fingersDown, {}))
                queue({ InputEvent::Type::TouchCancel, id, {} }, *te);
            // Forgotten without an event: the engine never heard of these fingers.
            m_fingersOffFrame.clear();
            e->accept();
            return true;
        }
        // One Qt event carries several fingers; each becomes an event of its own with the same
        // stamp. It starts as a move, and the state changes it to a down or an up.
        for (auto const& point : te->points()) {
            InputEvent ie { InputEvent::Type::TouchMove, point.id(), toScreen(point.position()) };
            bool ignored = std::find(m_fingersOffFrame.begin(), m_fingersOffFrame.end(), ie.fingerId)
                != m_fingersOffFrame.end();
            // Only the landing decides: a finger that lands on the frame is still followed when it
            // slides into a band.
            if (point.state() == QEventPoint::Pressed && !onFrame(point.position())) {
                if (!ignored)
                    m_fingersOffFrame.push_back(ie.fingerId);
                continue;
            }
            if (ignored) {
                // Qt may use the id again, so it must leave the list on lifting, or the next
                // finger with that id would be dropped too.
                if (point.state() == QEventPoint::Released)
                    std::erase(m_fingersOffFrame, ie.fingerId);
                continue;
            }
            if (point.state() == QEventPoint::Pressed) {
                ie.type = InputEvent::Type::TouchDown;
                // Kept free of duplicates, so that a cancel sends one event for each finger.
                if (std::find(m_fingersDown.begin(), m_fingersDown.end(), ie.fingerId) == m_fingersDown.end())
                    m_fingersDown.push_back(ie.fingerId);
            } else if (point.state() == QEventPoint::Released) {
                ie.type = InputEvent::Type::TouchUp;
                std::erase(m_fingersDown, ie.fingerId);
            } else if (point.state() == QEventPoint::Stationary) {
                // Qt also lists the fingers that did not change when another one did.
                continue;
            }
            if (point.pressure() > 0 && point.device()
                && point.device()->capabilities().testFlag(QInputDevice::Capability::Pressure))
                ie.pressure = static_cast<float>(point.pressure());
            // The longer diameter, turned from window units into framebuffer pixels: 12 by 10 on a
            // frame shown 540 high, with a framebuffer of 1080, gives 12 * 1080 / 540 = 24.
            if (QSizeF d = point.ellipseDiameters(); !d.isEmpty()) {
                QRectF v = viewport();
                ie.contactSize = static_cast<float>(
                    std::max(d.width(), d.height()) * m_engine.screenHeight() / v.height());
            }
            queue(ie, *te);
        }
        // Qt sends the updates and the end of a touch only to a widget that accepted its
        // beginning.
        e->accept();
        return true;
    }
    case QEvent::ScreenChangeInternal:
        adjustRefreshRate();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// With a mouse the application is used as with one finger.
void WindowHost::mousePressEvent(QMouseEvent* e)
{
    // Qt may make mouse events out of touches; those are dropped, since the touch itself is queued
    // already and would count twice. A press in a band leaves m_mouseDown false, so its moves and
    // release are dropped as well.
    if (e->source() != Qt::MouseEventNotSynthesized || !onFrame(e->position()))
        return;
    auto p = toScreen(e->position());
    m_mouseDown = true;
    // Both kinds are queued, the mouse event first, with the mouse as finger 0.
    queue({ InputEvent::Type::MouseDown, 0, p }, *e);
    queue({ InputEvent::Type::TouchDown, 0, p }, *e);
}

void WindowHost::mouseMoveEvent(QMouseEvent* e)
{
    if (e->source() != Qt::MouseEventNotSynthesized || !m_mouseDown)
        return;
    auto p = toScreen(e->position());
    queue({ InputEvent::Type::MouseMove, 0, p }, *e);
    queue({ InputEvent::Type::TouchMove, 0, p }, *e);
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->source() != Qt::MouseEventNotSynthesized || !m_mouseDown)
        return;
    auto p = toScreen(e->position());
    m_mouseDown = false;
    queue({ InputEvent::Type::MouseUp, 0, p }, *e);
    queue({ InputEvent::Type::TouchUp, 0, p }, *e);
}

void WindowHost::wheelEvent(QWheelEvent* e)
{
    // One notch of a wheel moves a list by about one row; a touchpad gives its own pixels.
    constexpr float unitsPerNotch = 100;
    QRectF v = viewport();
    float units;
    // The sign is turned round, so that scrolling towards the user is positive. A notch is 120 in
    // Qt, so -120 gives 100 units; a touchpad's -20 pixels on a frame 540 high give 20 * 1080 /
    // 540 = 40.
    if (!e->pixelDelta().isNull() && v.height() > 0)
        units = static_cast<float>(-e->pixelDelta().y() * 1080.0 / v.height());
    else
        units = -e->angleDelta().y() / 120.f * unitsPerNotch;
    // A purely sideways scroll comes to 0 and is not queued.
    if (units != 0) {
        InputEvent ie { InputEvent::Type::Wheel, 0, toScreen(e->position()) };
        ie.amount = units;
        queue(ie, *e);
    }
    e->accept();
}

void WindowHost::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        queue({ InputEvent::Type::KeyDown, 0, {}, Platform::Key::Escape }, *e);
        return;
    }
    if (e->key() == Qt::Key_Backspace) {
        queue({ InputEvent::Type::KeyDown, 0, {}, Platform::Key::Backspace }, *e);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        queue({ InputEvent::Type::KeyDown, 0, {}, Platform::Key::Return }, *e);
        return;
    }
    // Kept by the window itself; the engine never sees this key.
    if (e->key() == Qt::Key_F11) {
        isFullScreen() ? showNormal() : showFullScreen();
        return;
    }
    QString text = e->text();
    // Modifiers alone have no text, and control characters such as that of Ctrl+C are not
    // printable, so neither reaches a field.
    if (!text.isEmpty() && text.at(0).isPrint())
        queue({ InputEvent::Type::Text, 0, {}, Platform::Key::Escape, text.toStdString() }, *e);
}

// QInputMethodEvent is no QInputEvent and has no time stamp, so the text goes straight to the
// engine instead of through queue(). Text still being composed is not passed on.
void WindowHost::inputMethodEvent(QInputMethodEvent* e)
{
    // Composed and accented characters arrive here as committed text.
    if (!e->commitString().isEmpty())
        m_engine.queueInput(
            { InputEvent::Type::Text, 0, {}, Platform::Key::Escape, e->commitString().toStdString() });
    e->accept();
}

QVariant WindowHost::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Answered yes whether or not a field has the focus, as the fields are drawn by the engine and
    // Qt sees only this one widget.
    if (query == Qt::ImEnabled)
        return true;
    return QWidget::inputMethodQuery(query);
}
