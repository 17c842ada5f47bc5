/*
 * Draws the slider's track from one picture, whose own height also serves as the preferred height.
 */
#include "shell/CustomHSliderTrackSkin.h"

#include "shell/SkinPictures.h"

#include <QPainter>

#include <cmath>

namespace shell {

CustomHSliderTrackSkin::CustomHSliderTrackSkin() : m_track(SkinPictures::picture(TRACK_PICTURE)) {}

int CustomHSliderTrackSkin::preferredHeight() const
{
    // Rounded up, so that a fractional height is not cut: 11.2 gives 12.
    return static_cast<int>(std::ceil(m_track.size().height()));
}

void CustomHSliderTrackSkin::draw(QPainter& painter, const QRect& track) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_track.draw(painter, QRectF(track));
    painter.restore();
}

} // namespace shell
