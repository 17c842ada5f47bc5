#include "platform/ui/TapGroup.h"

#include "platform/ui/ControlGraphicsEffect.h"
#include "platform/ui/PressFeedback.h"

#include <QMouseEvent>

namespace platform::ui {

TapGroup::TapGroup(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    PressFeedback::attach(this);
}

void TapGroup::passPointerThrough(QWidget* child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_parts.append(child);
}

void TapGroup::setPressFeedbackOnParts(bool onParts)
{
    if (onParts == m_onParts) {
        return;
    }
    m_onParts = onParts;
    if (onParts) {
        // The group's own feedback would dim every part at once.
        delete findChild<PressFeedback*>(QString(), Qt::FindDirectChildrenOnly);
    } else {
        release();
        PressFeedback::attach(this);
    }
}

void TapGroup::paintEvent(QPaintEvent*) {}

void TapGroup::mousePressEvent(QMouseEvent* event)
{
    if (m_onParts && event->button() == Qt::LeftButton) {
        press(partAt(event->position().toPoint()));
    }
    QAbstractButton::mousePressEvent(event);
}

void TapGroup::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed &&
        !m_pressed->rect().contains(m_pressed->mapFrom(this, event->position().toPoint()))) {
        release();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void TapGroup::mouseReleaseEvent(QMouseEvent* event)
{
    release();
    QAbstractButton::mouseReleaseEvent(event);
}

void TapGroup::hideEvent(QHideEvent* event)
{
    release();
    QAbstractButton::hideEvent(event);
}

QWidget* TapGroup::partAt(const QPoint& at)
{
    for (const QPointer<QWidget>& part : m_parts) {
        if (part && part->isVisible() && part->geometry().contains(at)) {
            return part;
        }
    }
    return this;
}

void TapGroup::press(QWidget* element)
{
    release();
    m_pressed = element;
    ControlGraphicsEffect::of(element)->setOpacity(PressFeedback::PRESSED_OPACITY);
}

void TapGroup::release()
{
    if (m_pressed) {
        ControlGraphicsEffect::of(m_pressed)->setOpacity(1.0);
    }
    m_pressed = nullptr;
}

} // namespace platform::ui
