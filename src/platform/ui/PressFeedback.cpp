/*
 * Dims a control while it is pressed, by filtering events and letting them all pass on. A left
 * press on the control also installs the filter on the application, so the move or release that
 * ends the press is seen wherever it goes; the release takes that filter away again. State changes
 * go through setPressed(), which sets the opacity and emits the signal.
 */
#include "platform/ui/PressFeedback.h"

#include "platform/ui/ControlGraphicsEffect.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform::ui {

PressFeedback::PressFeedback(QWidget* control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

PressFeedback* PressFeedback::attach(QWidget* control)
{
    if (!control) {
        return nullptr;
    }
    // Looks at direct children only, so the helper of a control nested inside this one isn't
    // mistaken for its own.
    if (auto* existing =
            control->findChild<PressFeedback*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new PressFeedback(control);
}

qreal PressFeedback::opacity(const QWidget* control)
{
    return ControlGraphicsEffect::opacityOf(control);
}

bool PressFeedback::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_control) {
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            setPressed(true);
            // Tracking guards against installing the application filter again on a double click or
            // a second press.
            if (!m_tracking) {
                m_tracking = true;
                qApp->installEventFilter(this);
            }
        } else if (type == QEvent::Hide || type == QEvent::EnabledChange) {
            // Ends the look at once, but tracking goes on until the button is released.
            setPressed(false);
        }
        if (!m_tracking) {
            return false;
        }
    }
    if (!m_tracking) {
        return false;
    }
    if (type == QEvent::MouseMove) {
        // The event may be addressed to another object, so only its global position is of use.
        pointerMoved(static_cast<QMouseEvent*>(event)->globalPosition());
    } else if (type == QEvent::MouseButtonRelease) {
        setPressed(false);
        m_tracking = false;
        qApp->removeEventFilter(this);
    }
    return false;
}

void PressFeedback::pointerMoved(const QPointF& globalPos)
{
    // Leaving the control cancels the press for good: moving back on doesn't restore it.
    if (!m_pressed || !m_control) {
        return;
    }
    const QPoint local = m_control->mapFromGlobal(globalPos.toPoint());
    if (!m_control->rect().contains(local)) {
        setPressed(false);
    }
}

void PressFeedback::setPressed(bool pressed)
{
    // Repeats are ignored, which matters because both filters can deliver the same event while
    // tracking.
    if (!m_control || pressed == m_pressed) {
        return;
    }
    m_pressed = pressed;
    ControlGraphicsEffect::of(m_control)->setOpacity(pressed ? PRESSED_OPACITY : 1.0);
    emit pressedChanged(pressed);
}

} // namespace platform::ui
