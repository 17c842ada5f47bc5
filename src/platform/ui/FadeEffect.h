#pragma once

#include "platform/ui/Effect.h"

#include <optional>

namespace platform::ui {

// Fades a widget's opacity between two values (0 … 1). An unset start is the current opacity.
// A fade to 0 leaves the widget shown but transparent; callers hide it at effectEnd if they wish.
class FadeEffect final : public Effect {
    Q_OBJECT

public:
    explicit FadeEffect(QWidget* target = nullptr, QObject* parent = nullptr);

    void setAlphaFrom(std::optional<qreal> alpha) { m_alphaFrom = alpha; }
    void setAlphaTo(qreal alpha) { m_alphaTo = alpha; }

protected:
    void prepare() override;
    void apply(qreal progress) override;

private:
    std::optional<qreal> m_alphaFrom;
    qreal m_alphaTo = 1.0;
    qreal m_start = 1.0;
};

} // namespace platform::ui
