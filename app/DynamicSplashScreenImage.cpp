/*
 * Maps a screen's long side in pixels to one of six image paths, and lists the same paths with the
 * sizes they are drawn at.
 */
#include "app/DynamicSplashScreenImage.h"

#include <QList>

namespace shell {

QString DynamicSplashScreenImage::getImageClass(const QString&, int, int resolution) const
{
    switch (resolution) {
    case 1136:
        return default568hSource;
    case 1096:
        return default568hSourceTrimmed;
    case 1004:
        return defaultPortraitSourceTrimmed;
    case 960:
        return default2xSource;
    case 920:
        return default2xSourceTrimmed;
    default:
        return defaultSource;
    }
}

QList<std::pair<QString, QSize>> DynamicSplashScreenImage::images()
{
    // The paths are instance fields, so a default object supplies them. Each height below equals
    // its case in getImageClass; 480 has none and falls to the default.
    const DynamicSplashScreenImage chooser;
    return {{chooser.defaultSource, QSize(320, 480)},
            {chooser.default2xSource, QSize(640, 960)},
            {chooser.default2xSourceTrimmed, QSize(640, 920)},
            {chooser.default568hSource, QSize(640, 1136)},
            {chooser.default568hSourceTrimmed, QSize(640, 1096)},
            {chooser.defaultPortraitSourceTrimmed, QSize(768, 1004)}};
}

} // namespace shell
