/*
 * Turns a URL or a file path into a decoded image and reports it by signal. Both kinds of load
 * begin with cancel(), so one load is current at a time, and both look in the shared cache before
 * fetching or reading. Cached images and file results go through deliverLater(), which queues
 * them; network replies arrive through the handlers connected in load(). Both paths end in
 * finishWith(), which closes the load and emits the signal.
 */
#include "platform/net/ImageLoader.h"

#include "platform/core/UncaughtError.h"
#include "platform/net/ContentCache.h"
#include "platform/net/HttpCall.h"
#include "platform/net/ReplyLimits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkRequest>

namespace platform::net {

namespace {

// Applies to local files alone: 67,108,864 bytes are still accepted, one more is refused before
// reading. Remote images are held to ReplyLimits::IMAGE instead.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

QString cacheKey(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

ImageLoader::ImageLoader(QObject* parent) : QObject(parent) {}

ImageLoader::~ImageLoader()
{
    cancel();
}

QString ImageLoader::applicationFile(const QString& path)
{
    if (QFileInfo(path).isAbsolute())
        return QDir::cleanPath(path);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + path);
}

QImage ImageLoader::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

void ImageLoader::load(const QUrl& url)
{
    cancel();
    m_url = url;
    m_loading = true;
    const QString key = cacheKey(url);
    if (m_useCache) {
        if (auto cached = ContentCache::instance().image(key)) {
            deliverLater(*cached, {});
            return;
        }
    }

    HttpCall::Options options;
    options.timeout = m_timeout;
    options.maxReplyBytes = ReplyLimits::IMAGE;
    auto* call = new HttpCall(QNetworkRequest(url), "GET", {}, options);
    m_call = call;
    // Handlers use deleteLater() because the call is the sender of the signal being handled. m_url
    // still names this load here, since a newer one would have disconnected the call in cancel().
    connect(call, &HttpCall::succeeded, this, [this, call, key](const ReplyBody& body) {
        m_call = nullptr;
        call->deleteLater();
        const QImage image = decode(body.joined());
        if (image.isNull()) {
            finishWith(
                {},
                core::scrubSecrets(
                    QStringLiteral("Not an image: %1").arg(m_url.toString(QUrl::RemoveUserInfo))));
            return;
        }
        if (m_useCache)
            ContentCache::instance().insert(key, image);
        finishWith(image, {});
    });
    connect(call, &HttpCall::failed, this, [this, call](const QString& message) {
        m_call = nullptr;
        call->deleteLater();
        finishWith({}, message);
    });
    call->start();
}

// Reads and decodes within the call itself; just the signal waits for the event loop. While the
// image is cached under its file URL, the file is not opened again.
void ImageLoader::loadFile(const QString& path)
{
    cancel();
    const QString file = applicationFile(path);
    m_url = QUrl::fromLocalFile(file);
    m_loading = true;
    const QString key = cacheKey(m_url);
    if (m_useCache) {
        if (auto cached = ContentCache::instance().image(key)) {
            deliverLater(*cached, {});
            return;
        }
    }
    QImage image;
    QString failure;
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly)) {
        failure = QStringLiteral("Cannot read %1").arg(file);
    } else if (device.size() > maxFileBytes) {
        failure = QStringLiteral("Too large to be an image: %1").arg(file);
    } else {
        image = decode(device.readAll());
        if (image.isNull())
            failure = QStringLiteral("Not an image: %1").arg(file);
        else if (m_useCache)
            ContentCache::instance().insert(key, image);
    }
    deliverLater(image, failure);
}

void ImageLoader::cancel()
{
    ++m_generation;
    m_loading = false;
    if (HttpCall* call = m_call) {
        m_call = nullptr;
        // Must come before abort(), so that nothing the aborted call emits reaches this loader.
        disconnect(call, nullptr, this, nullptr);
        call->abort();
        call->deleteLater();
    }
}

void ImageLoader::deliverLater(const QImage& image, const QString& failure)
{
    // On a new loader the first load() raises the count to 1 and a cached image is queued with 1.
    // If a second load() follows at once, the count is 2 and the queued result is dropped.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, image, failure] {
            if (generation == m_generation && m_loading)
                finishWith(image, failure);
        },
        Qt::QueuedConnection);
}

void ImageLoader::finishWith(const QImage& image, const QString& failure)
{
    // State is settled before emitting, so a slot may start the next load without having it marked
    // as finished on return.
    m_loading = false;
    ++m_generation;
    if (image.isNull())
        emit failed(failure.isEmpty() ? QStringLiteral("Could not load the image") : failure);
    else
        emit loaded(image);
}

} // namespace platform::net
