/*
 * A horizontal slider that turns the pointer's x position into a value and paints a track and
 * thumb. Geometry starts from the standard rectangles, which an optional skin may adjust, and both
 * painting and pointer handling use the result. A left press starts a drag and sets the value at
 * once, moves update it, and the release ends it. The mouse handlers emit the signals; setValue()
 * and setRange() change the value silently.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/SliderSkin.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform::ui {

Slider::Slider(QWidget* parent) : QWidget(parent)
{
    // Registered so that the signals can carry this type through queued connections.
    qRegisterMetaType<platform::ui::SliderPointer>();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

Slider::~Slider() = default;

void Slider::setSkin(std::unique_ptr<SliderSkin> skin)
{
    // Null is allowed and brings back the slider's own track drawing and geometry.
    m_skin = std::move(skin);
    updateGeometry();
    update();
}

void Slider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    // std::clamp() needs its bounds in order, so a maximum below the minimum is raised to it: 10
    // to 5 becomes 10 to 10.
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

void Slider::setThumbImages(const QImage& up, const QImage& down)
{
    m_thumbUp = up;
    m_thumbDown = down;
    updateGeometry();
    update();
}

void Slider::setTrackMargins(int left, int right)
{
    // The size hint doesn't depend on the margins, so a repaint is enough.
    m_marginLeft = std::max(0, left);
    m_marginRight = std::max(0, right);
    update();
}

void Slider::setTrackHeight(int height, int offsetY)
{
    m_trackHeight = std::max(1, height);
    m_trackOffsetY = offsetY;
    update();
}

void Slider::setTrackImage(const QImage& image)
{
    m_trackImage = image;
    update();
}

// A skin's layout() must not call this method or thumbRect(): both call layout() and would recurse
// without end. The standard rectangles are free of the skin.
QRect Slider::trackRect() const
{
    QRect track = standardTrackRect();
    if (m_skin) {
        QRect thumb = standardThumbRect(track);
        m_skin->layout(*this, track, thumb);
    }
    return track;
}

QRect Slider::standardTrackRect() const
{
    // The offset is added after centring: in a slider 40 high a track of 6 with offset 2 starts at
    // 17 + 2 = 19.
    const int y = std::max(0, (height() - m_trackHeight) / 2) + m_trackOffsetY;
    return QRect(m_marginLeft, y, std::max(0, width() - m_marginLeft - m_marginRight),
                 m_trackHeight);
}

QSize Slider::thumbSize() const
{
    // The up image sets the size in both states, in layout units; the radius counts only without
    // one.
    if (!m_thumbUp.isNull()) {
        return m_thumbUp.deviceIndependentSize().toSize();
    }
    return QSize(2 * m_thumbRadius, 2 * m_thumbRadius);
}

QRect Slider::thumbRect() const
{
    const QRect track = standardTrackRect();
    QRect thumb = standardThumbRect(track);
    if (m_skin) {
        // The skin works on a copy of the track, since only the thumb is wanted here.
        QRect skinnedTrack = track;
        m_skin->layout(*this, skinnedTrack, thumb);
    }
    return thumb;
}

QRect Slider::standardThumbRect(const QRect& track) const
{
    const QSize thumb = thumbSize();
    const double range = m_maximum - m_minimum;
    // An empty range has no fraction to compute, so the thumb rests at the left end.
    const double fraction = range > 0 ? (m_value - m_minimum) / range : 0.0;
    // The thumb's left edge travels the track less the thumb's width, so it stays within the ends.
    // For a track at 10, 200 wide, and a thumb of 20, the travel is 180, and half the range puts x
    // at 10 + 90 = 100.
    const int travel = std::max(0, track.width() - thumb.width());
    const int x = track.x() + static_cast<int>(std::lround(fraction * travel));
    const int y = std::max(0, (height() - thumb.height()) / 2);
    return QRect(QPoint(x, y), thumb);
}

QSize Slider::sizeHint() const
{
    // The taller of thumb and track decides the height, with 4 units to spare.
    const int track = m_skin ? m_skin->trackPreferredHeight() : m_trackHeight;
    return QSize(200, std::max(thumbSize().height(), track) + 4);
}

SliderPointer Slider::pointerAt(double widgetX) const
{
    const QRect track = trackRect();
    SliderPointer pointer;
    pointer.x = widgetX - track.x();
    pointer.trackWidth = track.width();
    // Only the fraction is clamped; x may be negative or beyond the track during a drag. With a
    // track at 10, 200 wide, a pointer at 60 gives x 50 and fraction 0.25, which is 25 in a range
    // of 0 to 100.
    pointer.fraction = track.width() > 0 ? std::clamp(pointer.x / track.width(), 0.0, 1.0) : 0.0;
    pointer.value = m_minimum + pointer.fraction * (m_maximum - m_minimum);
    return pointer;
}

void Slider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    m_dragging = true;
    m_lastX = event->position().x();
    const SliderPointer pointer = pointerAt(m_lastX);
    // Set directly and not through setValue(), so a press is reported even if the value stays the
    // same.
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
    // A purely vertical move changes nothing and isn't reported.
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
    // The thumb looks different during a drag, so its end needs a repaint too.
    update();
    emit released(pointerAt(event->position().x()));
}

void Slider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect track = trackRect();
    const QRect thumb = thumbRect();
    if (m_skin) {
        // A skin replaces the track drawing only; the thumb is still painted below.
        m_skin->drawTrack(p, *this, track);
    } else if (!m_trackImage.isNull()) {
        p.drawImage(track, m_trackImage);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 190, 190));
        p.drawRoundedRect(track, track.height() / 2.0, track.height() / 2.0);
        p.setBrush(QColor(70, 130, 200));
        // The filled part ends under the thumb's centre, so the thumb hides its rounded end.
        p.drawRoundedRect(
            QRect(track.x(), track.y(), thumb.center().x() - track.x(), track.height()),
            track.height() / 2.0, track.height() / 2.0);
    }
    // Without a down image the up image serves during a drag as well.
    const QImage& picture = m_dragging && !m_thumbDown.isNull() ? m_thumbDown : m_thumbUp;
    if (!picture.isNull()) {
        p.drawImage(thumb, picture);
        return;
    }
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(m_dragging ? QColor(225, 225, 225) : QColor(250, 250, 250));
    // The inset keeps the outline from being cut off at the thumb's edges.
    p.drawEllipse(QRectF(thumb).adjusted(1, 1, -1, -1));
}

} // namespace platform::ui
