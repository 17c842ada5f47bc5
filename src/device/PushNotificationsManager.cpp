/*
 * Registers the device with the push client as a side effect of building the single instance. The
 * constructor connects to the client's three signals, reports the device ready and asks for
 * registration, in that order; the handlers take the answers and do nothing with them.
 */
#include "device/PushNotificationsManager.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/PushClient.h"

#include <memory>

namespace services {

using platform::device::PushClient;

namespace {

std::unique_ptr<PushNotificationsManager>& instanceSlot()
{
    static std::unique_ptr<PushNotificationsManager> instance;
    return instance;
}

} // namespace

PushNotificationsManager::PushNotificationsManager()
{
    if (!m_pushClient) {
        m_pushClient = &platform::device::DeviceServices::pushClient();
    }
    // The connections come before the two calls below, so an answer given during either of them
    // reaches its handler.
    connect(m_pushClient, &PushClient::tokenGranted, this, &PushNotificationsManager::onToken);
    connect(m_pushClient, &PushClient::permissionRefused, this, &PushNotificationsManager::onError);
    connect(m_pushClient, &PushClient::notificationReceived, this,
            &PushNotificationsManager::onPushReceived);
    m_pushClient->deviceReady();
    m_pushClient->registerForPush();
}

PushNotificationsManager::~PushNotificationsManager() = default;

PushNotificationsManager& PushNotificationsManager::getInstance()
{
    std::unique_ptr<PushNotificationsManager>& slot = instanceSlot();
    if (!slot) {
        slot.reset(new PushNotificationsManager);
    }
    return *slot;
}

void PushNotificationsManager::resetInstance()
{
    // Destroying the manager also ends its signal connections, so the next instance does not hear
    // each answer twice.
    instanceSlot().reset();
}

// Registration's outcomes are the push client's own business.
void PushNotificationsManager::onToken(const QString&) {}
void PushNotificationsManager::onError(const QString&) {}
void PushNotificationsManager::onPushReceived(const QVariantMap&) {}

} // namespace services
