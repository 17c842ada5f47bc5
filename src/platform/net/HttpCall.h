#pragma once

#include "platform/net/ReplyBody.h"
#include "platform/net/ReplyDeadline.h"
#include "platform/net/ReplyLimits.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform::net {

// One HTTP exchange in flight, shared by HttpRequest and ImageLoader: it refuses URLs that are
// not http/https, follows up to ten redirects itself (each hop checked the same way, never from
// https down to http, and a loop back to an address already asked for ends at once), enforces
// a deadline and a size limit on the reply, and ends with exactly one of `succeeded` or
// `failed`, always from the event loop, never inside start(). abort() ends it silently.
// Failure messages hold no secret query value.
//
// The size limit holds before anything is kept: a reply that announces a longer body is
// refused on its headers, and the body is taken from a bounded read buffer in pieces, so that
// an unannounced length is refused once the limit is passed, with no more than the limit and
// one buffer held, and a reply that arrives whole costs little more than itself. An announced
// body is read in place into room made for it on the headers, so it ends as one block with
// nothing left to join; an unannounced one is kept in blocks of a fixed size and handed over
// as they are (the receiver joins them where that holds up nothing).
class HttpCall final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(HttpCall)

public:
    struct Options {
        std::chrono::milliseconds timeout = ReplyDeadline::current();
        qint64 maxReplyBytes = ReplyLimits::TEXT;
    };

    HttpCall(QNetworkRequest request, QByteArray verb, QByteArray body, Options options,
             QObject* parent = nullptr);
    ~HttpCall() override;

    void start();
    void abort();

signals:
    void succeeded(const platform::net::ReplyBody& body);
    void failed(const QString& message);

private:
    void send();
    std::optional<QUrl> redirectTarget() const;
    void followRedirect(const QUrl& target);
    void onMetaData();
    void onReadyRead();
    bool takeBody();
    void onFinished();
    void fail(const QString& reason);
    void dropReceived();
    void releaseReply();
    QString describe(const QString& reason) const;

    QNetworkRequest m_request;
    QByteArray m_verb;
    QByteArray m_body;
    Options m_options;
    QPointer<QNetworkReply> m_reply;
    QTimer m_deadline;
    QUrl m_currentUrl;
    QList<QByteArray> m_received;
    qint64 m_receivedBytes = 0;
    // The addresses asked for so far: the first and each redirect's.
    QList<QUrl> m_visited;
    bool m_done = false;
};

} // namespace platform::net
