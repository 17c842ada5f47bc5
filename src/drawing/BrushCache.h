#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <chrono>
#include <memory>

namespace platform::display {
class BitmapData;
}

namespace drawing {

// The brush images this process has loaded, by URL (compared as text), at their natural
// size as 32-bit ARGB with transparency; shared by the brush and the eraser. An entry is
// written when an image has finished loading and is never removed: the map lives as long as
// the process. Readers take copies, so tinting and scaling never change what is stored.
class BrushCache final {
public:
    BrushCache() = delete;

    static inline QHash<QString, QImage> brushesMap;

    static bool contains(const QString& url) { return brushesMap.contains(url); }
    // A copy of the cached image for the caller to change; null when url is not cached.
    static std::shared_ptr<platform::display::BitmapData> copyOf(const QString& url);
    // Stores a copy of image under url (again, when it was stored before).
    static void store(const QString& url, const QImage& image);

    // How long a brush image may take to arrive before its run goes on without it.
    static constexpr std::chrono::milliseconds defaultLoadTimeout{15000};
    static std::chrono::milliseconds loadTimeout() { return s_loadTimeout; }
    static void setLoadTimeout(std::chrono::milliseconds timeout) { s_loadTimeout = timeout; }

private:
    static inline std::chrono::milliseconds s_loadTimeout = defaultLoadTimeout;
};

} // namespace drawing
