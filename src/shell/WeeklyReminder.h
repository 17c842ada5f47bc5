#pragma once

#include "platform/device/LocalNotifications.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace shell {

// The weekly reminder: while the app is in the background one local notification under the
// code "001" is due a week after it went there; coming back cancels it. Nothing is scheduled
// or cancelled before the application has made its notification manager, nor where the
// platform has no local notifications. Choosing the notification opens the app, nothing more.
class WeeklyReminder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeeklyReminder)

public:
    static inline const QString REMINDER_NOTIFICATION_CODE = QStringLiteral("001");
    static inline const QString TITLE = QStringLiteral("Quillomere");
    static inline const QString BODY =
        QStringLiteral("Hey, looks like you didn't draw for a week, we have new drawing tutorials, "
                       "check them out.");
    static inline const QString ACTION_LABEL = QStringLiteral("Let's draw");
    static constexpr int BADGE = 1;
    static constexpr qint64 FIRE_DELAY_MS = 7LL * 24 * 60 * 60 * 1000;
    static inline const QString ACTION_DATA_KEY = QStringLiteral("sampleKey");
    static inline const QString ACTION_DATA_VALUE = QStringLiteral("sampleValue");

    using Clock = std::function<QDateTime()>;

    // clock gives "now"; none is the system's clock.
    explicit WeeklyReminder(QObject* parent = nullptr, Clock clock = {});
    ~WeeklyReminder() override;

    // The application's start-up step: takes the platform's local-notification manager, when
    // the platform has local notifications and none was taken yet.
    void createNotificationManager();
    platform::device::LocalNotifications* notificationManager() const
    {
        return m_notificationManager;
    }

    // The app came to the foreground.
    void activateHandler();
    // The app went to the background.
    void createReminderNotification();

    // The reminder as it is scheduled at the given moment.
    static platform::device::LocalNotification reminderAt(const QDateTime& now);

private:
    void notificationActionHandler(const QString& code, const QVariantMap& actionData);

    Clock m_clock;
    QPointer<platform::device::LocalNotifications> m_notificationManager;
};

} // namespace shell
