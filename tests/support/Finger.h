#pragma once

#include <QPointer>
#include <QTest> // declares qt_handleMouseEvent, the window system's entry for mouse input
#include <QWidget>
#include <QWindow>

// Drives the mouse like a finger through the window system, as a real device would: the press
// goes to the widget under it and the moves and the release to the widget that took the press.
// Each step says how many milliseconds it takes, so speeds are exact and nothing sleeps.
class Finger final {
public:
    explicit Finger(QWidget* anyWidgetOfTheWindow) : m_window(anyWidgetOfTheWindow->window()) {}

    void press(QWidget* widget, QPoint pos)
    {
        send(widget->mapToGlobal(pos), QEvent::MouseButtonPress, 0);
    }
    void moveTo(QWidget* widget, QPoint pos, int milliseconds = 16)
    {
        send(widget->mapToGlobal(pos), QEvent::MouseMove, milliseconds);
    }
    // Moves in even steps from where the finger is, the whole way taking the given time.
    void dragTo(QWidget* widget, QPoint pos, int milliseconds, int steps = 8)
    {
        const QPoint from = m_last;
        const QPoint to = widget->mapToGlobal(pos);
        for (int i = 1; i <= steps; ++i) {
            send(from + (to - from) * i / steps, QEvent::MouseMove, milliseconds / steps);
        }
    }
    void release(QWidget* widget, QPoint pos, int milliseconds = 16)
    {
        send(widget->mapToGlobal(pos), QEvent::MouseButtonRelease, milliseconds);
        s_time += 1000; // keeps the next press from counting as a double click
    }
    void tap(QWidget* widget, QPoint pos)
    {
        press(widget, pos);
        release(widget, pos, 40);
    }
    // Press, drag and release, the drag taking the given time.
    void swipe(QWidget* widget, QPoint from, QPoint to, int milliseconds)
    {
        press(widget, from);
        dragTo(widget, to, milliseconds);
        release(widget, to, 0);
    }

private:
    void send(QPoint global, QEvent::Type type, int milliseconds)
    {
        m_last = global;
        s_time += milliseconds;
        QWindow* handle = m_window->windowHandle();
        const QPointF local = handle->mapFromGlobal(QPointF(global));
        const Qt::MouseButtons state =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(handle, local, QPointF(global), state, button, type, Qt::NoModifier,
                            s_time);
    }

    QPointer<QWidget> m_window;
    QPoint m_last;
    static inline int s_time = 100000;
};
