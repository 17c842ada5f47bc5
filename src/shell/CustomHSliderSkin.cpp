/*
 * Places and draws the parts of a horizontal slider. layout() passes the slider's sizes to the
 * static layoutFor() and replaces both rectangles, keeping only the thumb's x from what it was
 * given, so the caller must have set that x beforehand.
 */
#include "shell/CustomHSliderSkin.h"

#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace shell {

CustomHSliderSkin::Parts CustomHSliderSkin::layoutFor(double w, double h, QSize thumbPreferred,
                                                      int trackPreferredHeight, int thumbX)
{
    // The tallest of thumb, track and slider sets the height in which both parts are centred. With
    // h 20, a thumb 24 high and a track preferring 14, HH is 24, the thumb's y is 0, TY is 5 and
    // the track starts at 4.
    const int HH = static_cast<int>(
        std::floor(std::max({double(thumbPreferred.height()), double(trackPreferredHeight), h})));
    const int WW = static_cast<int>(std::floor(std::max(double(thumbPreferred.width()), w)));
    Parts parts;
    const int thumbY =
        std::max(static_cast<int>(std::lround((HH - thumbPreferred.height()) / 2.0)), 0);
    parts.thumb = QRect(QPoint(thumbX, thumbY), thumbPreferred);
    const int TY = std::max(static_cast<int>(std::lround((HH - trackPreferredHeight) / 2.0)), 0);
    // 12 high whatever the picture's height, centred by its own height, then raised by 1.
    parts.track = QRect(0, TY - 1, WW, TRACK_HEIGHT);
    return parts;
}

int CustomHSliderSkin::trackPreferredHeight() const
{
    return m_trackSkin.preferredHeight();
}

void CustomHSliderSkin::layout(const platform::ui::Slider& slider, QRect& track, QRect& thumb) const
{
    const Parts parts = layoutFor(slider.width(), slider.height(), slider.thumbSize(),
                                  trackPreferredHeight(), thumb.x());
    track = parts.track;
    thumb = parts.thumb;
}

void CustomHSliderSkin::drawTrack(QPainter& painter, const platform::ui::Slider&,
                                  const QRect& track) const
{
    m_trackSkin.draw(painter, track);
}

} // namespace shell
