#pragma once

#include <QObject>

#include <optional>

namespace platform::device {

// Whether the device can reach the network. Asked afresh at every isConnected(); a set
// override (tests, an offline demo) wins over what the system says.
class NetworkStatus : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(NetworkStatus)

public:
    explicit NetworkStatus(QObject* parent = nullptr) : QObject(parent) {}

    bool isConnected() const;

    void setOverride(std::optional<bool> connected);
    std::optional<bool> override() const { return m_override; }

signals:
    // Sent when the answer of isConnected() changes, by the system or by an override.
    void connectivityChange(bool connected);

protected:
    // The system's own answer; "don't know" must count as connected.
    virtual bool systemConnected() const = 0;
    // Variants call this when the system reports a change.
    void noteSystemChange(bool wasConnected);

private:
    std::optional<bool> m_override;
};

} // namespace platform::device
