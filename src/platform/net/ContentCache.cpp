/*
 * Keeps decoded images in a QCache, with each image's cost and the total budget both counted in
 * KiB. Reading through image() marks an entry as recently used.
 */
#include "platform/net/ContentCache.h"

#include <algorithm>
#include <limits>

namespace platform::net {

namespace {

// At least 1, so that tiny images still count; 40000 bytes cost 39.
qsizetype costOf(const QImage& image)
{
    return std::max<qsizetype>(1, image.sizeInBytes() / 1024);
}

// A budget of zero or less becomes 1 KiB.
qsizetype kib(qint64 bytes)
{
    return static_cast<qsizetype>(
        std::clamp<qint64>(bytes / 1024, 1, std::numeric_limits<int>::max()));
}

} // namespace

ContentCache::ContentCache() : m_images(kib(defaultMaxBytes)) {}

ContentCache& ContentCache::instance()
{
    static ContentCache cache;
    return cache;
}

std::optional<QImage> ContentCache::image(const QString& key)
{
    if (const QImage* found = m_images.object(key))
        return *found;
    return std::nullopt;
}

bool ContentCache::contains(const QString& key) const
{
    return m_images.contains(key);
}

void ContentCache::insert(const QString& key, const QImage& image)
{
    if (image.isNull())
        return;
    // The cache owns the new QImage, and deletes it at once if it alone costs more than the whole
    // budget.
    m_images.insert(key, new QImage(image), costOf(image));
}

void ContentCache::remove(const QString& key)
{
    m_images.remove(key);
}

void ContentCache::clear()
{
    m_images.clear();
}

int ContentCache::count() const
{
    return static_cast<int>(m_images.count());
}

void ContentCache::setMaxBytes(qint64 bytes)
{
    m_images.setMaxCost(kib(bytes));
}

} // namespace platform::net
