#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

namespace devtools {

// Renders a recording the way the player shows it: the recording goes through the app's own
// readers into a real Tutorial on a virtual clock, which draws it at once as on loading;
// with a step, the player then redraws from time 0 to the end of that step through its
// Forward seek (step 1 is the first; a step past the last draws everything). The picture is
// the two layers at their opacities of that moment, at the recording's canvas size and
// scale 1, on a transparent background.
//
// Inputs: "dra" (the loader's Base64 reply, or the zlib stream the site keeps), "txt" (the
// text form) and "fav" (a built-in favourite file holding one stored copy).
class TutorialRender final {
public:
    TutorialRender() = delete;

    struct Options {
        // 1-based step to seek to; none: the drawing as the first render leaves it.
        std::optional<int> step;
        // Brush images by their brush list entry (the text of its "instrument"), used in
        // place of the site.
        std::optional<QHash<QString, QImage>> brushImages;
        // Longest virtual time a render may take before the recording counts as stuck.
        double maxVirtualMs = 24 * 3600 * 1000.0;
    };

    struct Outcome {
        QImage image;
        // Empty on success.
        QString error;
        // The failure lies in the recording itself (not the options or the system).
        bool badRecording = false;

        bool ok() const { return error.isEmpty(); }
    };

    // kind: "dra", "txt" or "fav".
    static Outcome render(const QByteArray& content, const QString& kind, const Options& options);
    static Outcome renderFile(const QString& path, const Options& options);

    // Brush images of a folder: the file named by each brush list entry (or its file name).
    static QHash<QString, QImage> brushImagesFrom(const QString& dir);
    // The brush list entries of the app's brush list, in order.
    static QStringList brushListEntries();
};

} // namespace devtools
