#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace platform::device {

// One local notification as the app schedules it under its code.
struct LocalNotification final {
    QString code;
    QString title;
    QString body;
    QString tickerText;
    QString actionLabel;
    QDateTime fireDate;
    int badge = 0;
    QVariantMap actionData;

    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

} // namespace platform::device
