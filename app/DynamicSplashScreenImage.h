#pragma once

#include <QSize>
#include <QString>

#include <utility>

namespace shell {

// Chooses the launch image: the framework hands it the aspect ratio, the density and the
// screen's resolution (its long side in pixels); the resolution alone decides, by exact match,
// and any other value takes defaultSource. The six images are files of the application folder.
class DynamicSplashScreenImage final {
public:
    QString defaultSource = QStringLiteral("assets/launch/Default.png");
    QString default2xSource = QStringLiteral("assets/launch/Default@2x.png");
    QString default2xSourceTrimmed = QStringLiteral("assets/launch/Default-Trimmed@2x.png");
    QString default568hSource = QStringLiteral("assets/launch/Default-568h@2x.png");
    QString default568hSourceTrimmed = QStringLiteral("assets/launch/Default-568h-Trimmed@2x.png");
    QString defaultPortraitSourceTrimmed =
        QStringLiteral("assets/launch/Default-Portrait-Trimmed.png");

    // The image for a screen; aspectRatio and dpi take no part.
    QString getImageClass(const QString& aspectRatio, int dpi, int resolution) const;

    // Each image with the size it is drawn at.
    static QList<std::pair<QString, QSize>> images();
};

} // namespace shell
