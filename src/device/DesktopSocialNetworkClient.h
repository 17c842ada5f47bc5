#pragma once

#include "device/SocialNetworkClient.h"

#include <QObject>

namespace services {

// The social network's client on the desktop, where there is no app of the network to sign
// in with: a session always opens (the web dialog signs the user in itself), and the "feed"
// dialog opens the network's web feed dialog for the app id and the link, every value
// percent-encoded, in the user's browser.
class DesktopSocialNetworkClient final : public SocialNetworkClient {
public:
    DesktopSocialNetworkClient();
    ~DesktopSocialNetworkClient() override;
    Q_DISABLE_COPY_MOVE(DesktopSocialNetworkClient)

    bool isSupported() const override { return true; }
    void init(const QString& appId, bool frictionlessRequests) override;
    void openSessionWithPublishPermissions(const QStringList& permissions,
                                           SessionHandler handler) override;
    void dialog(const QString& method, const QVariantMap& parameters, DialogHandler handler,
                bool allowNativeUI) override;

private:
    QString m_appId;
    // Keeps late callbacks from running after the client is gone.
    std::unique_ptr<QObject> m_guard;
};

} // namespace services
