// Writes the four first-run hint pictures, and their twins for dense screens, into the given
// folder (the source tree's root).
#include "player/FingerHintPictures.h"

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
    for (const QString& path : player::FingerHintPictures::paths()) {
        for (int density : {1, 2}) {
            const QString file =
                QDir(root).filePath(player::FingerHintPictures::fileAt(path, density));
            QDir().mkpath(QFileInfo(file).absolutePath());
            if (!player::FingerHintPictures::draw(path, density).save(file, "PNG")) {
                err << "cannot write " << file << "\n";
                return 1;
            }
        }
    }
    return 0;
}
