#pragma once

#include <QObject>
#include <QString>

namespace platform::device {
class ExtensionContext;
}

namespace services {

class ExtensionBridge;

// The cloud-messaging extension for push notifications: registers the device with the push
// service, then reports the device's push id ("apid") and each notification the user opened
// ("notif-opened", the notification's entries as JSON).
// Construct an instance before the first call: the first instance opens the extension's
// context and is the only one that sends the extension's status events. Ask isSupported()
// first; without a native side every call does nothing.
class GCM final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GCM)

public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quillomere.ane.gcm");
    static inline const QString CODE_NOTIF_OPENED = QStringLiteral("notif-opened");
    static inline const QString CODE_APID = QStringLiteral("apid");

    explicit GCM(QObject* parent = nullptr);
    ~GCM() override;

    static bool isSupported();
    // The extension's context; nullptr until the first instance or call opened it.
    static platform::device::ExtensionContext* context();

    static void init(const QString& gcmSender, const QString& devAppKey,
                     const QString& devAppSecret, bool inProd = false,
                     const QString& prodAppKey = QString(),
                     const QString& prodAppSecret = QString());

signals:
    // A status event of the extension (only on the first instance constructed).
    void status(const QString& code, const QString& level);

private:
    static ExtensionBridge& bridge();
};

} // namespace services
