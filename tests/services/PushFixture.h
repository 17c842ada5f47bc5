#pragma once

#include "DeviceFakes.h"

#include "device/NotificationsManager.h"
#include "device/PushNotificationsManager.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionRegistry.h"
#include "shell/AlertDialog.h"
#include "shell/Config.h"

#include <QNetworkAccessManager>

// The push service's settings of the push tests: key pairs that are easy to tell apart.
inline void usePushSettings(const QString& host, bool inProduction = true)
{
    shell::DeploymentSettings settings = shell::Config::deployment();
    settings.PUSH_HOST = host;
    settings.UA_DEV_KEY = QStringLiteral("devKey_____0123456789a");
    settings.UA_DEV_SECRET = QStringLiteral("devSecret__0123456789a");
    settings.UA_PROD_KEY = QStringLiteral("prodKey____0123456789a");
    settings.UA_PROD_SECRET = QStringLiteral("prodSecret_0123456789a");
    settings.UA_IN_PRODUCTION = inProduction;
    settings.GCM_SENDER = QStringLiteral("123456789012");
    shell::Config::setDeployment(settings);
}

inline QByteArray basicCredentials(const QString& key, const QString& secret)
{
    return "Basic " + (key + QLatin1Char(':') + secret).toUtf8().toBase64();
}

// A network access manager that counts what the app asks of it and sends nothing.
class CountingNetworkAccess final : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* body) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(operation, request, body);
    }
};

// The text the one alert shows, or none when no alert is on screen.
inline std::optional<QString> shownAlert()
{
    shell::AlertDialog* alert = shell::AlertDialog::dialog();
    if (alert == nullptr || !alert->isVisible()) {
        return std::nullopt;
    }
    return alert->message();
}
