#pragma once

#include "platform/ui/SkinPicture.h"

#include <QImage>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

namespace shell {

// Every picture that dresses the app's controls (button and button-bar states, radio icons, the
// slider's track and thumb, the action bar's background, grouped-row backgrounds, the logo and
// the icons of the bars), drawn here in the app's palette. The drawings are committed as PNG
// files under assets/skins/ (NAME.png and NAME@2x.png, made by make-skin-pictures) and embedded
// in the app, which shows the file of its screen's density.
class SkinPictures final {
public:
    SkinPictures() = delete;

    static inline const QString RESOURCE_PREFIX = QStringLiteral(":/skins/");
    static inline const QString FOLDER = QStringLiteral("assets/skins/");

    static const QStringList& names();
    // Size in layout units.
    static QSize size(const QString& name);
    // The part of a stretched picture that keeps its size.
    static QMargins fixedMargins(const QString& name);
    // Drawn now at density 1 or 2 (devicePixelRatio set); a null image for an unknown name.
    static QImage draw(const QString& name, int density);
    // The committed file, relative to the source tree.
    static QString fileName(const QString& name, int density);
    // The embedded picture at the screen's density.
    static platform::ui::SkinPicture picture(const QString& name);
};

} // namespace shell
