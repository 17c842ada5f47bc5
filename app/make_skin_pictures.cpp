// Writes the skin pictures, at densities 1 and 2, into assets/skins/ under the given folder
// (the source tree's root).
#include "shell/SkinPictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString root = arguments.size() > 1 ? arguments.at(1) : QDir::currentPath();
    QTextStream err(stderr);
    for (const QString& name : shell::SkinPictures::names()) {
        for (int density : {1, 2}) {
            const QString file = QDir(root).filePath(shell::SkinPictures::fileName(name, density));
            QDir().mkpath(QFileInfo(file).absolutePath());
            QImage image = shell::SkinPictures::draw(name, density);
            // The file carries no density of its own; the loader takes it from the name.
            image.setDevicePixelRatio(1);
            if (!image.save(file, "PNG")) {
                err << "cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
