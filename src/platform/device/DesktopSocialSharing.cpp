/*
 * Carries out the share calls by name, using the link builders in ShareLinks and the current
 * DesktopActions. What cannot be opened falls back to the clipboard with a notice.
 * ExtensionContext relays the status signals through a queued connection, so its listeners hear
 * them after call() has returned.
 */
#include "platform/device/DesktopSocialSharing.h"

#include "platform/device/DesktopActions.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ShareLinks.h"

namespace platform::device {

namespace {

QString textAt(const QVariantList& arguments, qsizetype index)
{
    // A missing argument reads as empty text, so a call with too few arguments still goes through.
    return index < arguments.size() ? arguments.at(index).toString() : QString();
}

} // namespace

QVariant DesktopSocialSharing::call(const QString& name, const QVariantList& arguments)
{
    const DesktopActions& actions = DeviceServices::desktopActions();
    // An unset openUrl counts as a link that did not open, which leads to the clipboard fallback.
    const auto open = [&](const QUrl& url) { return actions.openUrl && actions.openUrl(url); };
    const auto copy = [&](const QString& text, const QString& notice) {
        if (actions.copyToClipboard) {
            actions.copyToClipboard(text);
        }
        if (actions.showNotice) {
            actions.showNotice(notice);
        }
    };

    if (name == CALL_MAIL) {
        emit status(CODE_MAIL, LEVEL_PRESENTED);
        const QString body = textAt(arguments, 1);
        bool handed = open(ShareLinks::mail(textAt(arguments, 0), body));
        if (!handed) {
            // No mail program took the link: the text is still one paste away.
            copy(body, MESSAGE_COPIED);
            // The copied text counts as handed on, so a mail share answers true on either path.
            handed = true;
        }
        emit status(CODE_MAIL, LEVEL_FINISHED);
        return handed;
    }
    if (name == CALL_MESSAGE) {
        emit status(CODE_MESSAGE, LEVEL_PRESENTED);
        copy(textAt(arguments, 0), MESSAGE_COPIED);
        emit status(CODE_MESSAGE, LEVEL_FINISHED);
        return true;
    }
    // A share page that could not open must not pass in silence.
    const auto openPage = [&](const QUrl& page, const QString& text) {
        if (open(page)) {
            return true;
        }
        copy(text, NO_BROWSER);
        return false;
    };
    if (name == CALL_TWITTER) {
        const bool handed = openPage(ShareLinks::twitter(textAt(arguments, 0)), textAt(arguments, 0));
        // The finished status goes out whether or not the page opened; only the returned value
        // tells the two apart.
        emit status(CODE_TWITTER, LEVEL_FINISHED);
        return handed;
    }
    if (name == CALL_FACEBOOK) {
        const bool handed =
            openPage(ShareLinks::facebookShare(textAt(arguments, 0)), textAt(arguments, 0));
        emit status(CODE_FACEBOOK, LEVEL_FINISHED);
        return handed;
    }
    // An unknown name gives an invalid QVariant, which toBool() reads as false, and emits no
    // status.
    return {};
}

} // namespace platform::device
