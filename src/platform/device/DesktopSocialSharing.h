#pragma once

#include "platform/device/NativeExtension.h"

namespace platform::device {

// The desktop's native side of the social-sharing extension. "mailShare" opens a mailto:
// link, "twitterShare" and "facebookShare" open their web share pages, "messageShare" copies
// the text to the clipboard and says so. A share page that no browser opens leaves the link on
// the clipboard and says so too. Each then reports its composer as finished ("mail" and
// "message" report "presented" first), as a device does when the user is done.
class DesktopSocialSharing final : public NativeExtension {
    Q_OBJECT

public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quillomere.ane.social");

    static inline const QString CALL_FACEBOOK = QStringLiteral("facebookShare");
    static inline const QString CALL_TWITTER = QStringLiteral("twitterShare");
    static inline const QString CALL_MAIL = QStringLiteral("mailShare");
    static inline const QString CALL_MESSAGE = QStringLiteral("messageShare");

    static inline const QString CODE_FACEBOOK = QStringLiteral("facebook");
    static inline const QString CODE_TWITTER = QStringLiteral("twitter");
    static inline const QString CODE_MAIL = QStringLiteral("mail");
    static inline const QString CODE_MESSAGE = QStringLiteral("message");
    static inline const QString LEVEL_PRESENTED = QStringLiteral("presented");
    static inline const QString LEVEL_FINISHED = QStringLiteral("finished");

    static inline const QString MESSAGE_COPIED =
        QStringLiteral("The link is on the clipboard: paste it into your message.");
    static inline const QString NO_BROWSER =
        QStringLiteral("No browser could open the share page. The link is on the clipboard.");

    using NativeExtension::NativeExtension;

    // Answers true when the share was handed on, false for an unknown call or when no
    // program took the link.
    QVariant call(const QString& name, const QVariantList& arguments) override;
};

} // namespace platform::device
