#pragma once

#include "platform/ui/Effect.h"

#include <optional>

namespace platform::ui {

// Moves a widget from one position to another. Unset start values are the target's position when
// the effect starts; an unset end is the start plus the "by" offset.
class MoveEffect final : public Effect {
    Q_OBJECT

public:
    explicit MoveEffect(QWidget* target = nullptr, QObject* parent = nullptr);

    void setXFrom(std::optional<int> x) { m_xFrom = x; }
    void setXTo(std::optional<int> x) { m_xTo = x; }
    void setXBy(int dx) { m_xBy = dx; }
    void setYFrom(std::optional<int> y) { m_yFrom = y; }
    void setYTo(std::optional<int> y) { m_yTo = y; }
    void setYBy(int dy) { m_yBy = dy; }

protected:
    void prepare() override;
    void apply(qreal progress) override;

private:
    std::optional<int> m_xFrom, m_xTo, m_yFrom, m_yTo;
    int m_xBy = 0;
    int m_yBy = 0;
    QPoint m_start;
    QPoint m_end;
};

} // namespace platform::ui
