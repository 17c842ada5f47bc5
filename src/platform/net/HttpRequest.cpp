/*
 * Builds a request from the stored URL, method and variables and gives each send() its own
 * HttpCall. Calls in flight sit in m_calls and leave it through forget() when they end or through
 * cancel(); both disconnect the call before deleting it later.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/HttpCall.h"

#include <QMetaMethod>
#include <QNetworkRequest>

#include <algorithm>

namespace platform::net {

QString HttpRequest::textOf(const QByteArray& body)
{
    // A byte-order mark would only get in the way of the JSON decoders downstream.
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.constData() + 3, body.size() - 3);
    return QString::fromUtf8(body);
}

HttpRequest::HttpRequest(QObject* parent) : QObject(parent) {}

HttpRequest::HttpRequest(const QUrl& url, Method method, QObject* parent)
    : QObject(parent), m_url(url), m_method(method)
{
}

// The calls have no parent, so they must be ended here or they would outlive the request.
HttpRequest::~HttpRequest()
{
    cancel();
}

void HttpRequest::setVariable(const QString& name, const QString& value)
{
    // Only the first match changes; a name repeated through setVariables() keeps its later
    // entries.
    for (auto& variable : m_variables) {
        if (variable.first == name) {
            variable.second = value;
            return;
        }
    }
    m_variables.push_back({name, value});
}

void HttpRequest::send()
{
    const QByteArray form = encodeForm(m_variables);
    QUrl target = m_url;
    QByteArray verb = "GET";
    QByteArray body;
    if (m_method == Method::Get) {
        if (!form.isEmpty()) {
            // Taken fully encoded so that it can be joined to the encoded form as it is: "a=1" and
            // "b=2" give "a=1&b=2".
            QByteArray query = target.query(QUrl::FullyEncoded).toLatin1();
            if (!query.isEmpty())
                query += '&';
            query += form;
            target.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
        }
    } else {
        verb = "POST";
        body = form;
    }

    QNetworkRequest request(target);
    if (m_method == Method::Post)
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));

    HttpCall::Options options;
    options.timeout = m_timeout;
    options.maxReplyBytes = m_maxReplyBytes;
    // Not a child: a handler may delete this request while the call is still emitting.
    auto* call = new HttpCall(request, verb, body, options);
    m_calls.emplace_back(call);
    connect(call, &HttpCall::succeeded, this, [this, call](const ReplyBody& reply) {
        // Forgotten before anything is emitted, so a handler that calls pendingCount() or cancel()
        // no longer meets this call.
        forget(call);
        // A handler of received may delete this object; the guard then turns null and result is
        // skipped.
        const QPointer<HttpRequest> self(this);
        emit received(reply);
        // The text only for those who take it: a large body's text is better made elsewhere.
        if (self && isSignalConnected(QMetaMethod::fromSignal(&HttpRequest::result)))
            emit result(textOf(reply.joined()));
    });
    connect(call, &HttpCall::failed, this, [this, call](const QString& message) {
        forget(call);
        emit fault(message);
    });
    call->start();
}

void HttpRequest::cancel()
{
    // The list is emptied before any call is aborted, so the loop walks a copy that nothing else
    // changes.
    auto calls = std::move(m_calls);
    m_calls.clear();
    for (const auto& call : calls) {
        if (!call)
            continue;
        disconnect(call, nullptr, this, nullptr);
        call->abort();
        call->deleteLater();
    }
}

// Runs inside the call's own signal, so the call can only be deleted later, from the event loop.
void HttpRequest::forget(HttpCall* call)
{
    m_calls.erase(std::remove(m_calls.begin(), m_calls.end(), call), m_calls.end());
    disconnect(call, nullptr, this, nullptr);
    call->deleteLater();
}

} // namespace platform::net
