#pragma once

#include <QObject>
#include <QString>

namespace platform::device {
class ExtensionContext;
}

namespace services {

class ExtensionBridge;

// The social-sharing extension: Twitter, mail and text-message composers and a Facebook share.
// Its status events tell when a composer is on screen ("presented") and when it closed
// ("finished"), under the codes below.
// Construct an instance before the first call: the first instance opens the extension's
// context and is the only one that sends the extension's status events. Ask isSupported()
// first; without a native side every call does nothing.
class ANESocial final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ANESocial)

public:
    static inline const QString extensionID = QStringLiteral("com.quillomere.ane.social");
    static inline const QString CODE_MAIL = QStringLiteral("mail");
    static inline const QString CODE_MESSAGE = QStringLiteral("message");
    static inline const QString CODE_TWITTER = QStringLiteral("twitter");
    static inline const QString CODE_FACEBOOK = QStringLiteral("facebook");
    static inline const QString LEVEL_PRESENTED = QStringLiteral("presented");
    static inline const QString LEVEL_FINISHED = QStringLiteral("finished");

    explicit ANESocial(QObject* parent = nullptr);
    ~ANESocial() override;

    static bool isSupported();
    // The extension's context; nullptr until the first instance or call opened it.
    static platform::device::ExtensionContext* context();

    static void facebookShare(const QString& message);
    static void twitterShare(const QString& message);
    static void mailShare(const QString& subject, const QString& message);
    static void messageShare(const QString& message);

signals:
    // A status event of the extension (only on the first instance constructed).
    void status(const QString& code, const QString& level);

private:
    static ExtensionBridge& bridge();
};

} // namespace services
