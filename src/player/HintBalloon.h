#pragma once

#include <QLabel>

namespace player {

// The first-run favourites hint: its text in a rounded balloon whose tail, on the balloon's top
// edge, points up at the button that the hint is about.
class HintBalloon final : public QLabel {
    Q_OBJECT

public:
    // Height of the tail above the balloon's body.
    static constexpr int TAIL = 10;
    static inline const QColor FILL{0xff, 0xe9, 0xa8};

    explicit HintBalloon(const QString& text, QWidget* parent = nullptr);

    // Sizes the balloon to its text and puts its tail's tip at target (in the parent's
    // coordinates), the balloon kept between left and right.
    void placeUnder(QPoint target, int left, int right);
    // Where the tail's tip is, in the balloon's own coordinates.
    int tailX() const { return m_tailX; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tailX = 0;
};

} // namespace player
