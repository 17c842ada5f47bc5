#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace platform::ui {

// A spinning busy indicator. It spins while it is visible and stops when hidden; its visibility is
// the busy state that the screens switch.
class BusyIndicator final : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    bool isSpinning() const;
    // Angle of the leading spoke, in steps of 30 degrees (0 … 11).
    int step() const { return m_step; }
    // An invalid colour goes back to the "symbolColor" style.
    void setColor(const QColor& color);
    QColor color() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer;
    int m_step = 0;
    QColor m_color;
};

} // namespace platform::ui
