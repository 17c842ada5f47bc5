#pragma once

#include "platform/ui/Effect.h"

#include <QColor>

namespace platform::ui {

// A glow around a widget's opaque pixels (an image, a button) that swells and fades again once
// per run; strength 0 … 1 at the peak. The glow is drawn by the widget's ControlGraphicsEffect, so
// it combines with press feedback and fades.
class GlowEffect final : public Effect {
    Q_OBJECT

public:
    explicit GlowEffect(QWidget* target = nullptr, QObject* parent = nullptr);

    void setColor(const QColor& color) { m_color = color; }
    QColor color() const { return m_color; }
    void setBlurRadius(qreal radius) { m_blurRadius = radius; }
    qreal blurRadius() const { return m_blurRadius; }
    void setStrength(qreal strength) { m_strength = strength; }
    qreal strength() const { return m_strength; }

protected:
    void apply(qreal progress) override;
    void finish() override;

private:
    QColor m_color = QColor(255, 255, 255);
    qreal m_blurRadius = 12.0;
    qreal m_strength = 1.0;
};

} // namespace platform::ui
