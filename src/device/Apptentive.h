#pragma once

#include <QObject>
#include <QString>

namespace platform::device {
class ExtensionContext;
}

namespace services {

class ExtensionBridge;

// The feedback and rating service's extension: starts the service, asks for a rating prompt,
// opens the feedback form and passes on significant events and survey requests.
// Construct an instance before the first call: the first instance opens the extension's
// context and is the only one that sends the extension's status events. Ask isSupported()
// first; without a native side every call does nothing.
class Apptentive final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Apptentive)

public:
    static inline const QString EXTENSION_ID = QStringLiteral("com.quillomere.ane.apptentive");
    static inline const QString CODE_INIT = QStringLiteral("init");
    static inline const QString LEVEL_OK = QStringLiteral("ok");

    explicit Apptentive(QObject* parent = nullptr);
    ~Apptentive() override;

    static bool isSupported();
    // The extension's context; nullptr until the first instance or call opened it.
    static platform::device::ExtensionContext* context();

    static void init(const QString& apptentiveApiKey, const QString& appId);
    static void showRating();
    static void logSignificantEvent();
    static void showFeedback();
    static void showSurvey();

signals:
    // A status event of the extension (only on the first instance constructed).
    void status(const QString& code, const QString& level);

private:
    static ExtensionBridge& bridge();
};

} // namespace services
