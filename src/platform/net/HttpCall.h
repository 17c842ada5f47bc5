#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::net {

// One HTTP exchange in flight, shared by HttpRequest and ImageLoader: it refuses URLs that are
// not http/https (also on redirect, and never from https down to http), enforces a deadline
// and a size limit on the reply, and ends with exactly one of `succeeded` or `failed`, always
// from the event loop, never inside start(). abort() ends it silently. Failure messages hold
// no secret query value.
class HttpCall final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(HttpCall)

public:
    struct Options {
        std::chrono::milliseconds timeout{30000};
        qint64 maxReplyBytes = 64 * 1024 * 1024;
    };

    HttpCall(QNetworkRequest request, QByteArray verb, QByteArray body, Options options,
             QObject* parent = nullptr);
    ~HttpCall() override;

    void start();
    void abort();

signals:
    void succeeded(const QByteArray& body);
    void failed(const QString& message);

private:
    void onRedirected(const QUrl& target);
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void fail(const QString& reason);
    void releaseReply();
    QString describe(const QString& reason) const;

    QNetworkRequest m_request;
    QByteArray m_verb;
    QByteArray m_body;
    Options m_options;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_currentUrl;
    bool m_done = false;
};

} // namespace platform::net
