#pragma once

#include <QRect>
#include <QSize>

class QPainter;

namespace platform::ui {

class Slider;

// A skin over the standard horizontal slider: after the slider's own layout (the track over
// its width less its margins, the thumb placed on it for the value) the skin may move and size
// the thumb and the track, and it draws the track in place of the plain one.
class SliderSkin {
public:
    SliderSkin() = default;
    virtual ~SliderSkin();
    SliderSkin(const SliderSkin&) = delete;
    SliderSkin& operator=(const SliderSkin&) = delete;

    // The track's own height (a picture's, say), as the layout reads it.
    virtual int trackPreferredHeight() const = 0;
    virtual void layout(const Slider& slider, QRect& track, QRect& thumb) const = 0;
    virtual void drawTrack(QPainter& painter, const Slider& slider, const QRect& track) const = 0;
};

} // namespace platform::ui
