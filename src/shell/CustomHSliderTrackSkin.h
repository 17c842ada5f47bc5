#pragma once

#include "platform/ui/SkinPicture.h"

#include <QRect>

class QPainter;

namespace shell {

// The track of the app's horizontal sliders: the picture CustomHSliderTrackSkin_track stretched
// along the track (its rounded ends keep their size).
class CustomHSliderTrackSkin final {
public:
    static inline const QString TRACK_PICTURE = QStringLiteral("CustomHSliderTrackSkin_track");

    CustomHSliderTrackSkin();

    // The picture's own height.
    int preferredHeight() const;
    void draw(QPainter& painter, const QRect& track) const;

private:
    platform::ui::SkinPicture m_track;
};

} // namespace shell
