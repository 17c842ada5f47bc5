#pragma once

#include <QObject>
#include <QString>

namespace platform::device {
class ExtensionContext;
}

namespace services {

class ExtensionBridge;

// The system share intent's extension: offers a text to the system's share chooser.
// Construct an instance before the first call: the first instance opens the extension's
// context and is the only one that sends the extension's status events. Ask isSupported()
// first; without a native side every call does nothing.
class ShareIntent final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareIntent)

public:
    static inline const QString extensionID = QStringLiteral("com.quillomere.ane.shareintent");

    explicit ShareIntent(QObject* parent = nullptr);
    ~ShareIntent() override;

    static bool isSupported();
    // The extension's context; nullptr until the first instance or call opened it.
    static platform::device::ExtensionContext* context();

    static void shareText(const QString& message);

signals:
    // A status event of the extension (only on the first instance constructed).
    void status(const QString& code, const QString& level);

private:
    static ExtensionBridge& bridge();
};

} // namespace services
