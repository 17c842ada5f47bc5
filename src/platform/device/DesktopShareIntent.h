#pragma once

#include "platform/device/NativeExtension.h"

namespace platform::device {

// The desktop's native side of the share-intent extension. A desktop has no system share
// chooser, so "shareText" puts the text on the clipboard, where any program can take it,
// and says so.
class DesktopShareIntent final : public NativeExtension {
    Q_OBJECT

public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quillomere.ane.shareintent");
    static inline const QString CALL_SHARE_TEXT = QStringLiteral("shareText");
    static inline const QString MESSAGE_COPIED =
        QStringLiteral("Copied to the clipboard: paste it wherever you want to share it.");

    using NativeExtension::NativeExtension;

    QVariant call(const QString& name, const QVariantList& arguments) override;
};

} // namespace platform::device
