#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace player {

// The notice that a drawing holds the most steps it may (30): a label and a button that closes
// it. The player keeps one; nothing in the app shows it.
class AlertMax30 final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertMax30)

public:
    static constexpr int WIDTH = 356;
    static constexpr int HEIGHT = 136;
    static constexpr int MAX_STEPS = 30;
    static inline const QString MESSAGE = QStringLiteral("A drawing can have at most 30 steps.");
    static inline const QString CLOSE_TEXT = QStringLiteral("OK");

    explicit AlertMax30(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    QPushButton* m_close;
};

} // namespace player
