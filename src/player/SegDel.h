#pragma once

#include <QPushButton>

namespace player {

// The delete button of one step of the step list, 22 × 22 with a delete icon. The player makes
// one per step when it builds the list; nothing in the app shows it.
class SegDel final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegDel)

public:
    static constexpr int SIDE = 22;
    static inline const QString LABEL = QStringLiteral("Button");

    explicit SegDel(QWidget* parent = nullptr);

    // The delete icon, drawn here: a red disc with a white cross.
    static QIcon deleteIcon();

private:
    static QPixmap drawDeleteIcon();
};

} // namespace player
