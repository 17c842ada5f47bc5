#pragma once

#include <QAbstractButton>

namespace platform::ui {

// A tappable group (a row, an image button): one button whose children take no pointer events
// once passed through, so that a press anywhere on it is the group's own, with its press
// feedback. It draws nothing itself; its children are its look.
class TapGroup final : public QAbstractButton {
    Q_OBJECT

public:
    explicit TapGroup(QWidget* parent = nullptr);

    // Lets presses on child reach the group.
    void passPointerThrough(QWidget* child);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform::ui
