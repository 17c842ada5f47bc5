#pragma once

#include <QMetaType>
#include <QString>

namespace player {

// A request to toggle the stage between full screen and normal; the tutorial screen acts on it.
class FullScrEvent final {
public:
    static inline const QString FULL_SCREEN_EVENT = QStringLiteral("full_screen_event");

    FullScrEvent() = default;
    explicit FullScrEvent(QString type) : m_type(std::move(type)) {}

    const QString& type() const { return m_type; }
    bool bubbles() const { return true; }
    bool cancelable() const { return false; }

private:
    QString m_type;
};

} // namespace player

Q_DECLARE_METATYPE(player::FullScrEvent)
