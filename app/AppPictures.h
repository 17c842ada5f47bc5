#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace shell {

// The app's own pictures, drawn in code: the category icons the side menu reads from
// "assets/icons/" (a white sign on a coloured tile, legible at row size) and the six launch
// images of DynamicSplashScreenImage under "assets/launch/". make-app-pictures writes them into
// the source tree; a test checks that the committed files are current.
class AppPictures final {
public:
    AppPictures() = delete;

    static constexpr int ICON_SIZE = 64;

    // Paths under the application folder of every picture, icons first.
    static QStringList paths();
    // The picture of one of paths(); a null image for any other path.
    static QImage draw(const QString& path);

    // The category names of the icon files: "all", "manga", … ("assets/icons/all-icon.png").
    static const QStringList& iconNames();
    static QImage drawCategoryIcon(const QString& name);
    static QImage drawLaunchImage(QSize size);
};

} // namespace shell
