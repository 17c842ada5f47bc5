#include "platform/device/ExtensionContext.h"

#include "platform/device/NativeExtension.h"

namespace platform::device {

ExtensionContext::ExtensionContext(QString extensionId, std::unique_ptr<NativeExtension> nativeSide,
                                   QObject* parent)
    : QObject(parent), m_extensionId(std::move(extensionId)), m_nativeSide(std::move(nativeSide))
{
    if (m_nativeSide != nullptr) {
        // Status events arrive on a later turn of the event loop, never inside the call.
        connect(m_nativeSide.get(), &NativeExtension::status, this, &ExtensionContext::status,
                Qt::QueuedConnection);
    }
}

ExtensionContext::~ExtensionContext() = default;

QVariant ExtensionContext::callWithArguments(const QString& name, const QVariantList& arguments)
{
    if (m_nativeSide == nullptr) {
        return {};
    }
    return m_nativeSide->call(name, arguments);
}

} // namespace platform::device
