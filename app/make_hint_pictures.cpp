// Writes the four first-run hint pictures into the given folder (the source tree's root).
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
        const QString file = QDir(root).filePath(path);
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!player::FingerHintPictures::draw(path).save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
