#pragma once

#include "platform/ui/SwipeGesture.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

// Recognises taps and swipes on a widget, with the mouse acting as a finger (a touch the widget
// does not take arrives as mouse events too). A press that is released on the widget without
// travelling past tapSlop is a tap; a press that travels past minSwipeDistance along one axis,
// fast enough on average, is a swipe when it is released. Anything else is neither. The
// recogniser only watches: events reach the widget and its parents as before. Owned by the widget.
class TapSwipeRecognizer final : public QObject {
    Q_OBJECT

public:
    explicit TapSwipeRecognizer(QWidget* widget);

    QWidget* widget() const { return m_widget; }

    // Travel (pixels) beyond which a press is no longer a tap.
    void setTapSlop(int pixels) { m_tapSlop = pixels; }
    int tapSlop() const { return m_tapSlop; }
    // Travel (pixels) along the main axis a swipe needs.
    void setMinSwipeDistance(int pixels) { m_minSwipeDistance = pixels; }
    int minSwipeDistance() const { return m_minSwipeDistance; }
    // Average speed (pixels per millisecond) a swipe needs.
    void setMinSwipeSpeed(double pixelsPerMs) { m_minSwipeSpeed = pixelsPerMs; }
    double minSwipeSpeed() const { return m_minSwipeSpeed; }
    void setTapEnabled(bool on) { m_tapEnabled = on; }
    void setSwipeEnabled(bool on) { m_swipeEnabled = on; }
    // Also recognise presses that a child widget takes for itself (a button inside a group), as a
    // tap on a group would bubble up from anything in it.
    void setIncludeDescendants(bool on);

    bool isTracking() const { return m_tracking; }

signals:
    void tapped(QPoint position);
    void swiped(const platform::ui::SwipeGesture& gesture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QPointF& globalPos, quint64 timestamp);
    void move(const QPointF& globalPos);
    void release(const QPointF& globalPos, quint64 timestamp);
    void stopTracking();

    QPointer<QWidget> m_widget;
    int m_tapSlop = 10;
    int m_minSwipeDistance = 40;
    double m_minSwipeSpeed = 0.2;
    bool m_tapEnabled = true;
    bool m_swipeEnabled = true;
    bool m_includeDescendants = false;

    bool m_tracking = false;
    bool m_leftTapArea = false;
    QPointF m_pressGlobal;
    quint64 m_pressTime = 0;
};

} // namespace platform::ui
