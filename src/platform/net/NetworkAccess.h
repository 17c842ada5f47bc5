#pragma once

class QNetworkAccessManager;

namespace platform::net {

// The one QNetworkAccessManager the process shares, so that connections and caches are
// pooled. Tests may put in a manager of their own; the default one is made on first use and
// lives as long as the application object.
class NetworkAccess final {
public:
    NetworkAccess() = delete;

    static QNetworkAccessManager* manager();
    // Uses `manager` (not owned) for every request started from now on; nullptr goes back
    // to the default manager.
    static void setManager(QNetworkAccessManager* manager);
};

} // namespace platform::net
