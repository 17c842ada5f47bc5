#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>

namespace platform::ui {

// A tappable group (a row, an image button): one button whose children take no pointer events
// once passed through, so that a press anywhere on it is the group's own, with its press
// feedback. It draws nothing itself; its children are its look. The feedback dims the whole
// group, or, with setPressFeedbackOnParts(true), the element under the finger: the passed-through
// child pressed on, or the group itself where none lies.
class TapGroup final : public QAbstractButton {
    Q_OBJECT

public:
    explicit TapGroup(QWidget* parent = nullptr);

    // Lets presses on child reach the group.
    void passPointerThrough(QWidget* child);
    void setPressFeedbackOnParts(bool onParts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* partAt(const QPoint& at);
    void press(QWidget* element);
    void release();

    bool m_onParts = false;
    QList<QPointer<QWidget>> m_parts;
    QPointer<QWidget> m_pressed;
};

} // namespace platform::ui
