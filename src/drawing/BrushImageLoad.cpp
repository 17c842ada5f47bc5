#include "drawing/BrushImageLoad.h"

#include "drawing/BrushCache.h"

#include "platform/display/BitmapData.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/UrlPolicy.h"

#include <QUrl>

namespace drawing {

BrushImageLoad::BrushImageLoad(QObject* parent) : QObject(parent) {}

BrushImageLoad::~BrushImageLoad()
{
    cancel();
    // We may be going inside the loader's own signal (a run that ends there and is dropped).
    if (m_loader) {
        m_loader.release()->deleteLater();
    }
}

bool BrushImageLoad::isLoading() const
{
    return m_loader && m_loader->isLoading();
}

void BrushImageLoad::cancel()
{
    m_ready = nullptr;
    m_failed = nullptr;
    if (m_loader) {
        m_loader->cancel();
    }
}

void BrushImageLoad::start(const QString& url, Ready ready, Failed failed)
{
    cancel();
    m_url = url;
    m_ready = std::move(ready);
    m_failed = std::move(failed);
    if (auto cached = BrushCache::copyOf(url)) {
        deliver(std::move(cached));
        return;
    }
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !platform::net::isFetchableUrl(address)) {
        deliver(nullptr);
        return;
    }
    if (!m_loader) {
        m_loader = std::make_unique<platform::net::ImageLoader>();
        // The brush cache is the one cache of brush images; the loader's own would keep a
        // second copy of each.
        m_loader->setUseCache(false);
        connect(m_loader.get(), &platform::net::ImageLoader::loaded, this,
                [this](const QImage& image) {
                    BrushCache::store(m_url, image);
                    deliver(BrushCache::copyOf(m_url));
                });
        connect(m_loader.get(), &platform::net::ImageLoader::failed, this,
                [this](const QString&) { deliver(nullptr); });
    }
    m_loader->setTimeout(BrushCache::loadTimeout());
    m_loader->load(address);
}

void BrushImageLoad::deliver(std::shared_ptr<platform::display::BitmapData> image)
{
    // Take the callbacks first: either may end the run, and the run's owner may drop us.
    Ready ready = std::move(m_ready);
    Failed failed = std::move(m_failed);
    m_ready = nullptr;
    m_failed = nullptr;
    if (image && !image->isNull()) {
        if (ready) {
            ready(std::move(image));
        }
    } else if (failed) {
        failed();
    }
}

} // namespace drawing
