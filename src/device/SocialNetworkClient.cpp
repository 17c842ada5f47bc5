/*
 * Keeps the process's one social network client in a single owning slot, filled on demand.
 */
#include "device/SocialNetworkClient.h"

#include "device/DesktopSocialNetworkClient.h"

namespace services {

namespace {

std::unique_ptr<SocialNetworkClient>& instanceSlot()
{
    static std::unique_ptr<SocialNetworkClient> slot;
    return slot;
}

} // namespace

SocialNetworkClient::~SocialNetworkClient() = default;

SocialNetworkClient& SocialNetworkClient::getInstance()
{
    std::unique_ptr<SocialNetworkClient>& slot = instanceSlot();
    // Also true after setInstance(nullptr), so the next request builds a new desktop client.
    if (!slot) {
        slot = std::make_unique<DesktopSocialNetworkClient>();
    }
    return *slot;
}

void SocialNetworkClient::setInstance(std::unique_ptr<SocialNetworkClient> client)
{
    // The previous client is destroyed here, so references taken earlier from getInstance() must
    // not be used afterwards.
    instanceSlot() = std::move(client);
}

} // namespace services
