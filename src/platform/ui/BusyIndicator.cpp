/*
 * Draws twelve spokes around the widget's centre and moves the darkest one a place further at each
 * timer tick. Show events start the timer and hide events stop it, so a caller only switches
 * visibility. The timer and the painting share m_step, which keeps its value while hidden, so the
 * turn resumes where it stopped.
 */
#include "platform/ui/BusyIndicator.h"

#include "platform/ui/Styles.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace platform::ui {

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    // Twelve steps of 80 ms make a full turn in 960 ms.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool BusyIndicator::isSpinning() const
{
    return m_timer->isActive();
}

void BusyIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

QColor BusyIndicator::color() const
{
    // Set on the indicator, else the app's "symbolColor" style.
    if (m_color.isValid()) {
        return m_color;
    }
    return Styles::get(this, "symbolColor", QColor(80, 80, 80)).value<QColor>();
}

QSize BusyIndicator::sizeHint() const
{
    return QSize(40, 40);
}

void BusyIndicator::showEvent(QShowEvent*)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

void BusyIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    const qreal outer = side / 2.0 - 1;
    const qreal inner = outer * 0.45;
    const QColor colour = color();
    QPen pen(colour, std::max(2.0, side / 12.0), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The leading spoke is the darkest; the others fade behind it.
        const int age = (m_step - i + 12) % 12;
        QColor c = colour;
        // With m_step 2, spoke 2 has age 0 and is opaque, spoke 1 has alpha 12/13 and spoke 3, at
        // age 11, 2/13. Dividing by 13 keeps the oldest spoke faintly visible.
        c.setAlphaF(1.0 - age / 13.0);
        pen.setColor(c);
        p.setPen(pen);
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        p.restore();
    }
}

} // namespace platform::ui
