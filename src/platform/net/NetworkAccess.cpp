#include "platform/net/NetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace platform::net {

namespace {

QPointer<QNetworkAccessManager>& injected()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

QPointer<QNetworkAccessManager>& fallback()
{
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

} // namespace

QNetworkAccessManager* NetworkAccess::manager()
{
    if (injected())
        return injected();
    if (!fallback()) {
        // Parented to the application so that it goes before Qt's network statics do.
        fallback() = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return fallback();
}

void NetworkAccess::setManager(QNetworkAccessManager* manager)
{
    injected() = manager;
}

} // namespace platform::net
