#pragma once

#include "platform/ui/Effect.h"

namespace platform::ui {

// Reveals (or hides) a widget by sliding the edge of its visible area across it, in a direction,
// through a clip mask. At the end of a reveal the mask is removed; at the end of a hide the target
// is hidden and its mask removed.
class WipeEffect final : public Effect {
    Q_OBJECT

public:
    enum class Direction { Left, Right, Up, Down };

    explicit WipeEffect(QWidget* target = nullptr, QObject* parent = nullptr);

    // The way the visible edge travels (Right: the widget appears from its left side).
    void setDirection(Direction direction) { m_direction = direction; }
    Direction direction() const { return m_direction; }
    // true (the default): reveal; false: hide.
    void setShowTarget(bool show) { m_showTarget = show; }
    bool showTarget() const { return m_showTarget; }

protected:
    void prepare() override;
    void apply(qreal progress) override;
    void finish() override;

private:
    Direction m_direction = Direction::Right;
    bool m_showTarget = true;
};

} // namespace platform::ui
