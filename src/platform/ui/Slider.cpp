#include "platform/ui/Slider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform::ui {

Slider::Slider(QWidget* parent) : QWidget(parent)
{
    qRegisterMetaType<platform::ui::SliderPointer>();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Slider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_minimum, m_maximum);
    update();
}

void Slider::setValue(double value)
{
    value = std::clamp(value, m_minimum, m_maximum);
    if (value == m_value) {
        return;
    }
    m_value = value;
    update();
}

void Slider::setThumbRadius(int radius)
{
    m_thumbRadius = std::max(1, radius);
    updateGeometry();
    update();
}

QRect Slider::trackRect() const
{
    const int h = 6;
    return QRect(m_thumbRadius, (height() - h) / 2, std::max(0, width() - 2 * m_thumbRadius), h);
}

QSize Slider::sizeHint() const
{
    return QSize(200, 2 * m_thumbRadius + 4);
}

SliderPointer Slider::pointerAt(double widgetX) const
{
    const QRect track = trackRect();
    SliderPointer pointer;
    pointer.x = widgetX - track.x();
    pointer.trackWidth = track.width();
    pointer.fraction = track.width() > 0 ? std::clamp(pointer.x / track.width(), 0.0, 1.0) : 0.0;
    pointer.value = m_minimum + pointer.fraction * (m_maximum - m_minimum);
    return pointer;
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_lastX = event->position().x();
    const SliderPointer pointer = pointerAt(m_lastX);
    m_value = pointer.value;
    update();
    emit changed(pointer);
}

void Slider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        return;
    }
    const double x = event->position().x();
    if (x == m_lastX) {
        return;
    }
    m_lastX = x;
    const SliderPointer pointer = pointerAt(x);
    m_value = pointer.value;
    update();
    emit changed(pointer);
}

void Slider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton) {
        return;
    }
    m_dragging = false;
    emit released(pointerAt(event->position().x()));
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect track = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 190, 190));
    p.drawRoundedRect(track, 3, 3);
    const double range = m_maximum - m_minimum;
    const double fraction = range > 0 ? (m_value - m_minimum) / range : 0.0;
    const double cx = track.x() + fraction * track.width();
    p.setBrush(QColor(70, 130, 200));
    p.drawRoundedRect(QRectF(track.x(), track.y(), cx - track.x(), track.height()), 3, 3);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QPointF(cx, height() / 2.0), m_thumbRadius - 1, m_thumbRadius - 1);
}

} // namespace platform::ui
