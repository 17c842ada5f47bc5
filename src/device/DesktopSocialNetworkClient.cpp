/*
 * Stands in for the social network's app on a desktop by opening the feed dialog in the browser.
 * init() must come before dialog(), since the stored app id goes into the feed link. Session
 * handlers are called later from the event loop, while dialog handlers run before dialog()
 * returns.
 */
#include "device/DesktopSocialNetworkClient.h"

#include "platform/device/DesktopActions.h"
#include "platform/device/DesktopSocialSharing.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ShareLinks.h"

#include <QMetaObject>

namespace services {

using platform::device::DeviceServices;
using platform::device::ShareLinks;

DesktopSocialNetworkClient::DesktopSocialNetworkClient() : m_guard(std::make_unique<QObject>()) {}

DesktopSocialNetworkClient::~DesktopSocialNetworkClient() = default;

void DesktopSocialNetworkClient::init(const QString& appId, bool)
{
    m_appId = appId;
}

void DesktopSocialNetworkClient::openSessionWithPublishPermissions(const QStringList&,
                                                                   SessionHandler handler)
{
    if (!handler) {
        return;
    }
    // Queued so that the handler never runs inside the caller's own call. With m_guard as context,
    // destroying the client drops a call still waiting.
    QMetaObject::invokeMethod(
        m_guard.get(), [handler = std::move(handler)] { handler(true, false, QString()); },
        Qt::QueuedConnection);
}

void DesktopSocialNetworkClient::dialog(const QString& method, const QVariantMap& parameters,
                                        DialogHandler handler, bool)
{
    // Stays empty for any method other than the feed dialog, and the handler still receives it.
    QVariantMap result;
    if (method == FEED_DIALOG) {
        const platform::device::DesktopActions& actions = DeviceServices::desktopActions();
        const QUrl url =
            ShareLinks::facebookFeed(m_appId, parameters.value(QStringLiteral("link")).toString());
        // A missing openUrl action counts as a failure to open, the same as one that returns
        // false.
        const bool opened = actions.openUrl && actions.openUrl(url);
        if (!opened) {
            // The feed page could not open: the user hears of it and keeps the link.
            if (actions.copyToClipboard) {
                actions.copyToClipboard(parameters.value(QStringLiteral("link")).toString());
            }
            if (actions.showNotice) {
                actions.showNotice(platform::device::DesktopSocialSharing::NO_BROWSER);
            }
        }
        result.insert(QStringLiteral("opened"), opened);
    }
    if (handler) {
        handler(result);
    }
}

} // namespace services
