#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <type_traits>
#include <utility>

namespace platform::device {

class NativeExtension;

// The app's handle on one native extension, made by ExtensionRegistry::createContext for an
// extension id. Forwards named calls to the native side and relays its status events. A
// context whose extension has no native side on this system is unsupported: its calls
// answer an invalid QVariant and it never sends a status event.
class ExtensionContext final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ExtensionContext)

public:
    ExtensionContext(QString extensionId, std::unique_ptr<NativeExtension> nativeSide,
                     QObject* parent = nullptr);
    ~ExtensionContext() override;

    const QString& extensionId() const { return m_extensionId; }
    bool isSupported() const { return m_nativeSide != nullptr; }

    // call("mailShare", subject, body): the name, then the arguments in order.
    template <typename... Args> QVariant call(const QString& name, Args&&... args)
    {
        return callWithArguments(name, QVariantList{toVariant(std::forward<Args>(args))...});
    }
    QVariant callWithArguments(const QString& name, const QVariantList& arguments);

signals:
    void status(const QString& code, const QString& level);

private:
    template <typename T> static QVariant toVariant(T&& value)
    {
        if constexpr (std::is_constructible_v<QVariant, T>) {
            return QVariant(std::forward<T>(value));
        } else {
            return QVariant::fromValue(std::forward<T>(value));
        }
    }

    QString m_extensionId;
    std::unique_ptr<NativeExtension> m_nativeSide;
};

} // namespace platform::device
