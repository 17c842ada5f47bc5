#pragma once

#include <QObject>
#include <QString>

namespace platform::device {
class ExtensionContext;
}

namespace services {

class ExtensionBridge;

// The messaging share sheet's extension: prepares the sheet and opens it with a text.
// Construct an instance before the first call: the first instance opens the extension's
// context and is the only one that sends the extension's status events. Ask isSupported()
// first; without a native side every call does nothing.
class WhatsAppShare final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WhatsAppShare)

public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quillomere.ane.whatsappshare");

    explicit WhatsAppShare(QObject* parent = nullptr);
    ~WhatsAppShare() override;

    static bool isSupported();
    // The extension's context; nullptr until the first instance or call opened it.
    static platform::device::ExtensionContext* context();

    static void init();
    static void openShareSheet(const QString& messageToShare);

signals:
    // A status event of the extension (only on the first instance constructed).
    void status(const QString& code, const QString& level);

private:
    static ExtensionBridge& bridge();
};

} // namespace services
