#include "platform/ui/TapSwipeRecognizer.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace platform::ui {

TapSwipeRecognizer::TapSwipeRecognizer(QWidget* widget) : QObject(widget), m_widget(widget)
{
    qRegisterMetaType<platform::ui::SwipeGesture>();
    widget->installEventFilter(this);
}

void TapSwipeRecognizer::setIncludeDescendants(bool on)
{
    if (on == m_includeDescendants) {
        return;
    }
    m_includeDescendants = on;
    if (on) {
        qApp->installEventFilter(this);
    } else if (!m_tracking) {
        qApp->removeEventFilter(this);
    }
}

bool TapSwipeRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_tracking) {
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        const bool mine =
            watched == m_widget || (m_includeDescendants && m_widget && watched->isWidgetType() &&
                                    m_widget->isAncestorOf(static_cast<QWidget*>(watched)));
        if (mine) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            press(mouse->globalPosition(), mouse->timestamp());
        }
        return false;
    }
    if (type == QEvent::MouseMove) {
        move(static_cast<QMouseEvent*>(event)->globalPosition());
    } else if (type == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        release(mouse->globalPosition(), mouse->timestamp());
    } else if (watched == m_widget && type == QEvent::Hide) {
        stopTracking();
    }
    return false;
}

void TapSwipeRecognizer::press(const QPointF& globalPos, quint64 timestamp)
{
    m_tracking = true;
    m_leftTapArea = false;
    m_pressGlobal = globalPos;
    m_pressTime = timestamp;
    // Moves and the release go to whichever widget holds the mouse, so follow them app-wide
    // until the release.
    if (!m_includeDescendants) {
        qApp->installEventFilter(this);
    }
}

void TapSwipeRecognizer::move(const QPointF& globalPos)
{
    if (!m_widget) {
        stopTracking();
        return;
    }
    const QPointF travel = globalPos - m_pressGlobal;
    if (travel.manhattanLength() > m_tapSlop ||
        !m_widget->rect().contains(m_widget->mapFromGlobal(globalPos.toPoint()))) {
        m_leftTapArea = true;
    }
}

void TapSwipeRecognizer::release(const QPointF& globalPos, quint64 timestamp)
{
    move(globalPos);
    const bool leftTapArea = m_leftTapArea;
    stopTracking();
    if (!m_widget) {
        return;
    }
    const QPoint travel = (globalPos - m_pressGlobal).toPoint();
    const int ax = std::abs(travel.x());
    const int ay = std::abs(travel.y());
    const int mainTravel = std::max(ax, ay);
    const double elapsed =
        std::max<double>(1.0, static_cast<double>(timestamp) - static_cast<double>(m_pressTime));
    const double speed = mainTravel / elapsed;
    if (m_swipeEnabled && mainTravel >= m_minSwipeDistance && speed >= m_minSwipeSpeed) {
        SwipeGesture gesture;
        if (ax >= ay) {
            gesture.offsetX = travel.x() > 0 ? 1 : -1;
            gesture.direction =
                travel.x() > 0 ? SwipeGesture::Direction::Right : SwipeGesture::Direction::Left;
        } else {
            gesture.offsetY = travel.y() > 0 ? 1 : -1;
            gesture.direction =
                travel.y() > 0 ? SwipeGesture::Direction::Down : SwipeGesture::Direction::Up;
        }
        gesture.distance = travel;
        gesture.start = m_widget->mapFromGlobal(m_pressGlobal.toPoint());
        gesture.speed = speed;
        emit swiped(gesture);
        return;
    }
    if (m_tapEnabled && !leftTapArea) {
        emit tapped(m_widget->mapFromGlobal(globalPos.toPoint()));
    }
}

void TapSwipeRecognizer::stopTracking()
{
    if (m_tracking) {
        m_tracking = false;
        if (!m_includeDescendants) {
            qApp->removeEventFilter(this);
        }
    }
}

} // namespace platform::ui
