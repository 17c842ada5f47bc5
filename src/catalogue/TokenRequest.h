#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform::net {
class HttpRequest;
}
namespace shell {
class Config;
}

namespace catalogue {

// One caller's token request with its one waiting continuation: getToken sends "token.php"
// with the API key and keeps the request the caller wanted to make; the reply's `token` goes
// into apiToken of Config (a reply without one leaves the token held alone) and the
// continuation runs once. A new getToken replaces a continuation still waiting. A transport
// fault drops the continuation and reports `tokenFault`; a reply that is not JSON is an
// uncaught error of the app, and then a `tokenFault` as well (the continuation is dropped
// unrun), so that no caller waits for a token that will not come.
class TokenRequest final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(TokenRequest)

public:
    // Sends to the site root and with the API key of Config's deployment settings.
    explicit TokenRequest(shell::Config& config, QObject* parent = nullptr);
    ~TokenRequest() override;

    void getToken(std::function<void()> continuation);
    bool hasWaitingContinuation() const { return static_cast<bool>(m_afterGetToken); }
    // Drops the request in flight and the waiting continuation.
    void cancel();
    // A reply refused because the site no longer takes the token held: drops that token, gets
    // a new one and then runs again; true when it did. Once until the site takes a token (a
    // reply that refuses none, or tokenTaken), so that a site refusing every token is not
    // asked for ever, and not while a token is on its way.
    bool renewRefusedToken(const QString& replyText, std::function<void()> again);
    // The site answered with the token held: a later refusal may renew it again.
    void tokenTaken() { m_renewed = false; }

    // The caller's request object (its URL, method and variables are set by getToken).
    platform::net::HttpRequest& request() { return *m_request; }

signals:
    // The reply has been decoded and its token (if any) stored; the continuation runs next.
    void tokenReceived(const std::optional<QString>& token);
    void tokenFault(const QString& message);

private:
    void tokenResult(const QString& text);
    void tokenFailed(const QString& message);

    shell::Config& m_config;
    platform::net::HttpRequest* m_request;
    std::function<void()> m_afterGetToken;
    // A token got because the site refused the one held, and not yet taken by the site.
    bool m_renewed = false;
};

} // namespace catalogue
