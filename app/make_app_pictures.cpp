// Writes the category icons and the launch images into the given folder (the source tree's
// root), in the app's face.
#include "app/AppPictures.h"

#include "platform/display/TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

// Draws each picture that AppPictures lists and saves it as a PNG under the root folder, the first
// argument or else the current folder, ending with exit code 1 at the first file that cannot be
// saved.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString root = arguments.size() > 1 ? arguments.at(1) : QDir::currentPath();
    const QDir fonts(QDir(root).filePath(QStringLiteral("assets/fonts")));
    // Done before any drawing, so that text can use these faces; a missing folder lists nothing.
    for (const QString& file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    QTextStream err(stderr);
    for (const QString& path : shell::AppPictures::paths()) {
        const QString file = QDir(root).filePath(path);
        // Saving an image does not create its folder.
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!shell::AppPictures::draw(path).save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
