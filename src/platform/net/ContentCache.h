#pragma once

#include <QCache>
#include <QImage>
#include <QString>

#include <optional>

namespace platform::net {

// The process-wide cache of decoded images, keyed by the URL they were loaded from (as
// encoded text). Images are implicitly shared, so what a reader gets is its own copy: drawing
// on it never changes the cached one. The least recently used images go first once the
// cached pixels pass the byte budget.
class ContentCache final {
    Q_DISABLE_COPY_MOVE(ContentCache)

public:
    static constexpr qint64 defaultMaxBytes = 128LL * 1024 * 1024;

    static ContentCache& instance();

    std::optional<QImage> image(const QString& key);
    bool contains(const QString& key) const;
    void insert(const QString& key, const QImage& image);
    void remove(const QString& key);
    void clear();
    int count() const;
    void setMaxBytes(qint64 bytes);

private:
    ContentCache();

    // Costs are kept in KiB so that the budget fits QCache's int cost.
    QCache<QString, QImage> m_images;
};

} // namespace platform::net
