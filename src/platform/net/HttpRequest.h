#pragma once

#include "platform/net/FormEncoding.h"
#include "platform/net/ReplyBody.h"
#include "platform/net/ReplyDeadline.h"
#include "platform/net/ReplyLimits.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <vector>

namespace platform::net {

class HttpCall;

// A reusable HTTP request of one kind (the token request, a page of tutorials, a recording):
// URL, method and form variables, sent with send(). GET puts the variables in the query
// string after any query the URL already has; POST sends them as
// application/x-www-form-urlencoded. Names and values are always percent-encoded.
//
// Each send() starts a call of its own from the settings of that moment, so several calls of
// one object may be in flight; each ends in exactly one `result` (the body as UTF-8 text,
// after `received` with the body itself) or `fault` (HTTP status outside 2xx, a closed
// connection, a timeout, a DNS failure, a refused URL), in the order the replies arrive. Callers
// that must tell replies apart use one object per request. cancel() drops every call in flight:
// none of them delivers anything after it, even one whose reply has already arrived. Only http and
// https URLs are fetched; any other is refused with a fault from the event loop, never inside
// send(). Fault messages never hold the value of a "key" or "token" variable.
class HttpRequest final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(HttpRequest)

public:
    enum class Method { Get, Post };
    Q_ENUM(Method)

    explicit HttpRequest(QObject* parent = nullptr);
    HttpRequest(const QUrl& url, Method method, QObject* parent = nullptr);
    ~HttpRequest() override;

    QUrl url() const { return m_url; }
    void setUrl(const QUrl& url) { m_url = url; }
    Method method() const { return m_method; }
    void setMethod(Method method) { m_method = method; }

    FormVariables variables() const { return m_variables; }
    void setVariables(const FormVariables& variables) { m_variables = variables; }
    // Sets one variable, in place when the name is already there, else at the end.
    void setVariable(const QString& name, const QString& value);
    void clearVariables() { m_variables.clear(); }

    // The whole exchange, from send to the last byte; 0 or less means no limit. A new request
    // starts with ReplyDeadline::current().
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    // A longer reply is a fault; a catalogue reply's limit unless set.
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    void send();
    void cancel();
    // Calls sent and not yet delivered or cancelled.
    int pendingCount() const { return static_cast<int>(m_calls.size()); }

    // The text `result` carries for a body.
    static QString textOf(const QByteArray& body);

signals:
    // The body as it came; its text follows in `result` when anyone listens to that. A large
    // body is best joined away from the event loop (ReplyBody::take on a worker thread).
    void received(const platform::net::ReplyBody& body);
    void result(const QString& text);
    void fault(const QString& message);

private:
    void forget(HttpCall* call);

    QUrl m_url;
    Method m_method = Method::Get;
    FormVariables m_variables;
    std::chrono::milliseconds m_timeout = ReplyDeadline::current();
    qint64 m_maxReplyBytes = ReplyLimits::TEXT;
    std::vector<QPointer<HttpCall>> m_calls;
};

} // namespace platform::net
