/*
 * Answers "shareText" with true after copying the first argument, or empty text without one, and
 * showing a notice; other names get an invalid QVariant, and unset actions are skipped.
 */
#include "platform/device/DesktopShareIntent.h"

#include "platform/device/DesktopActions.h"
#include "platform/device/DeviceServices.h"

namespace platform::device {

QVariant DesktopShareIntent::call(const QString& name, const QVariantList& arguments)
{
    if (name != CALL_SHARE_TEXT) {
        return {};
    }
    const DesktopActions& actions = DeviceServices::desktopActions();
    if (actions.copyToClipboard) {
        actions.copyToClipboard(arguments.value(0).toString());
    }
    if (actions.showNotice) {
        actions.showNotice(MESSAGE_COPIED);
    }
    return true;
}

} // namespace platform::device
