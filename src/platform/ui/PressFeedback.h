#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

// Press feedback of a tappable control: opacity 0.7 while a finger (or the mouse) is down on it,
// back to 1 on release or as soon as the pointer moves off it. It only changes the look; taps are
// handled by the control as usual. Owned by the control (Qt child).
class PressFeedback final : public QObject {
    Q_OBJECT

public:
    static constexpr qreal PRESSED_OPACITY = 0.7;

    // Gives the control press feedback (once; a second call returns the same helper).
    static PressFeedback* attach(QWidget* control);
    // The control's current opacity: PRESSED_OPACITY while pressed, else 1.
    static qreal opacity(const QWidget* control);

    bool isPressed() const { return m_pressed; }

signals:
    void pressedChanged(bool pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PressFeedback(QWidget* control);
    void setPressed(bool pressed);
    void pointerMoved(const QPointF& globalPos);

    QPointer<QWidget> m_control;
    bool m_pressed = false;
    bool m_tracking = false;
};

} // namespace platform::ui
