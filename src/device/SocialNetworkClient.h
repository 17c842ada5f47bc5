#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace services {

// The social network's client as the share dialog uses it: initialise it with the app's id,
// open a session with publish permissions, then open one of the network's dialogs ("feed")
// with its parameters. One instance per process; the desktop variant opens the network's web
// dialogs, tests put in their own.
class SocialNetworkClient {
public:
    using SessionHandler = std::function<void(bool success, bool cancelled, const QString& error)>;
    using DialogHandler = std::function<void(const QVariantMap& result)>;

    static inline const QString FEED_DIALOG = QStringLiteral("feed");
    static inline const QString PUBLISH_STREAM = QStringLiteral("publish_stream");

    virtual ~SocialNetworkClient();

    // The one client (the desktop variant unless one was set).
    static SocialNetworkClient& getInstance();
    // Replaces the one client; nullptr returns to the desktop variant.
    static void setInstance(std::unique_ptr<SocialNetworkClient> client);

    virtual bool isSupported() const = 0;
    virtual void init(const QString& appId, bool frictionlessRequests) = 0;
    // handler runs once, on a later turn of the event loop, whatever the outcome.
    virtual void openSessionWithPublishPermissions(const QStringList& permissions,
                                                   SessionHandler handler) = 0;
    virtual void dialog(const QString& method, const QVariantMap& parameters, DialogHandler handler,
                        bool allowNativeUI) = 0;

protected:
    SocialNetworkClient() = default;
};

} // namespace services
