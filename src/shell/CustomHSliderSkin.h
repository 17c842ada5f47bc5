#pragma once

#include "platform/ui/SliderSkin.h"
#include "shell/CustomHSliderTrackSkin.h"

#include <QRect>
#include <QSize>

namespace shell {

// The app's horizontal sliders: after the standard layout, the thumb is centred vertically in
// the layout height and the track, which wears CustomHSliderTrackSkin, is 12 high over the
// whole layout width, centred by its preferred height and then raised by 1.
class CustomHSliderSkin final : public platform::ui::SliderSkin {
public:
    static constexpr int TRACK_HEIGHT = 12;

    struct Parts {
        QRect thumb;
        QRect track;
    };
    // For a slider of width w and height h; the thumb keeps its preferred size and its x.
    static Parts layoutFor(double w, double h, QSize thumbPreferred, int trackPreferredHeight,
                           int thumbX);

    const CustomHSliderTrackSkin& trackSkin() const { return m_trackSkin; }

    int trackPreferredHeight() const override;
    void layout(const platform::ui::Slider& slider, QRect& track, QRect& thumb) const override;
    void drawTrack(QPainter& painter, const platform::ui::Slider& slider,
                   const QRect& track) const override;

private:
    CustomHSliderTrackSkin m_trackSkin;
};

} // namespace shell
