#pragma once

#include "platform/ui/ItemRenderer.h"

namespace player {

// A row of the player's step list: a rounded background and the step number (the item's
// "label"), highlighted while the row is selected.
class StepsItemRenderer final : public platform::ui::ItemRenderer {
    Q_OBJECT

public:
    static constexpr int ROW_HEIGHT = 44;

    explicit StepsItemRenderer(QWidget* parent = nullptr);

    QString label() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace player
