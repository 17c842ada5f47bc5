#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::display {
class BitmapData;
}
namespace platform::net {
class ImageLoader;
}

namespace drawing {

// Gets the brush image of one brush or eraser run: a copy from BrushCache when it holds the
// URL (handed over inside start()), otherwise a download of the URL (http and https only,
// within BrushCache::loadTimeout()) whose image is stored in the cache on arrival. Ends with
// exactly one call of ready or failed; none after cancel() or once the object is gone. A
// failed load caches nothing, so a later run tries again.
class BrushImageLoad final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(BrushImageLoad)

public:
    using Ready = std::function<void(std::shared_ptr<platform::display::BitmapData>)>;
    using Failed = std::function<void()>;

    explicit BrushImageLoad(QObject* parent = nullptr);
    ~BrushImageLoad() override;

    void start(const QString& url, Ready ready, Failed failed);
    void cancel();
    bool isLoading() const;

private:
    void deliver(std::shared_ptr<platform::display::BitmapData> image);

    QString m_url;
    Ready m_ready;
    Failed m_failed;
    std::unique_ptr<platform::net::ImageLoader> m_loader;
};

} // namespace drawing
