/*
 * Draws a widget through one effect that applies an opacity and, when asked, a coloured glow
 * behind it. The setters store values and request a repaint; draw() then takes the widget's
 * pixmap, blurs its alpha into a halo, tints that and paints it under the source.
 * boundingRectFor() reserves the glow's margin, so it must agree with the radius draw() uses.
 */
#include "platform/ui/ControlGraphicsEffect.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Box blur of the alpha channel, three passes (close to a gaussian), in place.
void blurAlpha(QImage& image, int radius)
{
    if (radius <= 0) {
        return;
    }
    const int w = image.width();
    const int h = image.height();
    // One buffer serves rows and columns, hence the longer side. It holds the old alphas, because
    // the pass overwrites the pixels it still has to read.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto pixel = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(o))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[o];
            };
            for (int i = 0; i < inner; ++i) {
                line[static_cast<size_t>(i)] = qAlpha(pixel(i));
            }
            int sum = 0;
            const int window = 2 * radius + 1;
            // The sum covers the window around pixel 0, and positions outside the image count as
            // 0. With radius 1, alphas 0, 255, 0 become 85, 85, 85; sliding the window costs one
            // subtraction and one addition per pixel whatever the radius.
            for (int i = -radius; i <= radius; ++i) {
                sum += (i >= 0 && i < inner) ? line[static_cast<size_t>(i)] : 0;
            }
            for (int i = 0; i < inner; ++i) {
                const int a = sum / window;
                pixel(i) = qRgba(0, 0, 0, a);
                const int out = i - radius;
                const int in = i + radius + 1;
                sum -= (out >= 0 && out < inner) ? line[static_cast<size_t>(out)] : 0;
                sum += (in >= 0 && in < inner) ? line[static_cast<size_t>(in)] : 0;
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

} // namespace

ControlGraphicsEffect::ControlGraphicsEffect(QObject* parent) : QGraphicsEffect(parent) {}

ControlGraphicsEffect* ControlGraphicsEffect::of(QWidget* widget)
{
    if (!widget) {
        return nullptr;
    }
    if (auto* effect = qobject_cast<ControlGraphicsEffect*>(widget->graphicsEffect())) {
        return effect;
    }
    auto* effect = new ControlGraphicsEffect(widget);
    widget->setGraphicsEffect(effect); // the widget takes ownership
    return effect;
}

qreal ControlGraphicsEffect::opacityOf(const QWidget* widget)
{
    if (!widget) {
        return 1.0;
    }
    // A foreign effect fails the cast and counts as full opacity. Unlike of(), asking installs
    // nothing.
    const auto* effect = qobject_cast<const ControlGraphicsEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void ControlGraphicsEffect::setOpacity(qreal opacity)
{
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity, m_opacity)) {
        return;
    }
    m_opacity = opacity;
    update();
}

void ControlGraphicsEffect::setGlow(const QColor& color, qreal radius, qreal strength)
{
    m_glowColor = color;
    m_glowRadius = std::max(0.0, radius);
    m_glowStrength = std::clamp(strength, 0.0, 1.0);
    // This must follow the assignments, since boundingRectFor() reads the radius and strength.
    updateBoundingRect();
    update();
}

QRectF ControlGraphicsEffect::boundingRectFor(const QRectF& sourceRect) const
{
    const qreal r = m_glowStrength > 0.0 ? m_glowRadius : 0.0;
    return sourceRect.adjusted(-r, -r, r, r);
}

void ControlGraphicsEffect::draw(QPainter* painter)
{
    const bool glow = m_glowStrength > 0.0 && m_glowRadius > 0.0;
    // Without glow or fading the source is drawn directly, which spares the pixmap.
    if (!glow && qFuzzyCompare(m_opacity, 1.0)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
    if (source.isNull()) {
        return;
    }
    const QTransform saved = painter->worldTransform();
    // The pixmap and its offset are already in device coordinates, so the painter's transform
    // would otherwise be applied twice.
    painter->setWorldTransform(QTransform());
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    if (glow) {
        const int r = static_cast<int>(std::ceil(m_glowRadius));
        QImage halo(source.size() + QSize(2 * r, 2 * r), QImage::Format_ARGB32_Premultiplied);
        halo.fill(Qt::transparent);
        {
            QPainter p(&halo);
            p.drawPixmap(r, r, source);
        }
        // A radius of 12 blurs by 4, and three passes spread the alpha by at most 12, just filling
        // the margin added on each side.
        blurAlpha(halo, std::max(1, r / 3));
        QImage tinted(halo.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(m_glowColor);
        {
            QPainter p(&tinted);
            // Keeps the glow colour only in proportion to the halo's alpha.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, halo);
        }
        painter->save();
        painter->setOpacity(painter->opacity() * m_glowStrength);
        // Shifting by the margin lines the halo up with the source, which is painted afterwards
        // and so lies on top.
        painter->drawImage(offset - QPoint(r, r), tinted);
        painter->restore();
    }
    painter->drawPixmap(offset, source);
    painter->restore();
    painter->setWorldTransform(saved);
}

} // namespace platform::ui
