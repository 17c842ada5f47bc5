#pragma once

#include <QColor>
#include <QGraphicsEffect>

namespace platform::ui {

// The one graphics effect a control carries: its opacity (press feedback, fades) and an optional
// glow behind its opaque pixels. A widget holds a single QGraphicsEffect, so every helper that
// changes how a control is drawn goes through this one, found or made by of().
class ControlGraphicsEffect final : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit ControlGraphicsEffect(QObject* parent = nullptr);

    // The widget's effect, installed on first use. Replaces a foreign effect of the widget.
    static ControlGraphicsEffect* of(QWidget* widget);
    // The widget's opacity through this effect; 1 when it has none.
    static qreal opacityOf(const QWidget* widget);

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    QColor glowColor() const { return m_glowColor; }
    qreal glowRadius() const { return m_glowRadius; }
    qreal glowStrength() const { return m_glowStrength; }
    void setGlow(const QColor& color, qreal radius, qreal strength);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_opacity = 1.0;
    QColor m_glowColor = Qt::white;
    qreal m_glowRadius = 0.0;
    qreal m_glowStrength = 0.0;
};

} // namespace platform::ui
