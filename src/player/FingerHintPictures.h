#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace player {

// Draws the first-run hint pictures that ship in assets/tutorial/: a friendly pointing hand (the
// index finger up beside the thumb, the other fingers curled) with a mark for the gesture (a tap
// ring for play, two bars for pause, an arrow to the right for the next step, to the left for the
// previous one). The committed files are made from these drawings, so the two can be compared;
// each has a twin with twice the pixels (the path with "@2x" before ".png") for dense screens.
class FingerHintPictures final {
public:
    FingerHintPictures() = delete;

    static constexpr int SIZE = 120;

    static inline const QString PLAY = QStringLiteral("assets/tutorial/finger-play.png");
    static inline const QString PAUSE = QStringLiteral("assets/tutorial/finger-pause.png");
    static inline const QString NEXT = QStringLiteral("assets/tutorial/finger-next.png");
    static inline const QString PREV = QStringLiteral("assets/tutorial/finger-prev.png");

    static QStringList paths() { return {PLAY, PAUSE, NEXT, PREV}; }
    // The picture for one of the four paths (Format_ARGB32, transparent background), SIZE units
    // square at density pixels a unit; a null image for any other path.
    static QImage draw(const QString& path, int density = 1);
    // The file of a path's picture at a density: its twin for dense screens from 2 on.
    static QString fileAt(const QString& path, int density);
};

} // namespace player
