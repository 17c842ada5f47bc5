#pragma once

#include <QMetaType>
#include <QString>

namespace player {

// A request to close the tutorial; always bubbles. Nothing in the app sends or handles it.
class CloseTutorialEvent final {
public:
    static inline const QString CLOSE_TUTORIAL = QStringLiteral("close_tutorial");

    CloseTutorialEvent() = default;
    explicit CloseTutorialEvent(QString type) : m_type(std::move(type)) {}

    const QString& type() const { return m_type; }
    bool bubbles() const { return true; }
    bool cancelable() const { return false; }

private:
    QString m_type;
};

} // namespace player

Q_DECLARE_METATYPE(player::CloseTutorialEvent)
