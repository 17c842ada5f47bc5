#pragma once

#include "platform/net/ReplyDeadline.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>

namespace platform::net {

class HttpCall;

// Loads one image at a time, decoded to 32-bit ARGB (not premultiplied), and ends each load
// with `loaded` or `failed`, always from the event loop, never inside load(). Remote images
// come only from http and https URLs and go through the process-wide ContentCache: a URL
// already cached is served from it without a request. The app's own files (icons, first-run
// hints) are read with loadFile(), which never touches the network. A new load, cancel() or
// the loader's end drops the load in progress without a signal.
class ImageLoader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ImageLoader)

public:

    explicit ImageLoader(QObject* parent = nullptr);
    ~ImageLoader() override;

    // A load that has not arrived within `timeout` fails; 0 or less means no limit. A new
    // loader starts with ReplyDeadline::current().
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setUseCache(bool useCache) { m_useCache = useCache; }

    void load(const QUrl& url);
    // A file of the app: a relative path is taken from the application folder.
    void loadFile(const QString& path);
    void cancel();

    bool isLoading() const { return m_loading; }
    QUrl url() const { return m_url; }

    // `path` resolved against the application folder (absolute paths are kept).
    static QString applicationFile(const QString& path);
    // Decodes image bytes of any format Qt reads, to Format_ARGB32; a null image on failure.
    static QImage decode(const QByteArray& bytes);

signals:
    void loaded(const QImage& image);
    void failed(const QString& message);

private:
    void finishWith(const QImage& image, const QString& failure);
    void deliverLater(const QImage& image, const QString& failure);

    std::chrono::milliseconds m_timeout = ReplyDeadline::current();
    bool m_useCache = true;
    bool m_loading = false;
    quint64 m_generation = 0;
    QUrl m_url;
    QPointer<HttpCall> m_call;
};

} // namespace platform::net
