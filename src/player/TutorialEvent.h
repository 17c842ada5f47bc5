#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace player {

// What the player tells its screen: play, pause, a run that stopped at its target, and the start
// of a fast redraw of a text recording. Delivered on the player itself (it does not bubble).
class TutorialEvent final {
public:
    static inline const QString ON_PLAY = QStringLiteral("ON_PLAY");
    static inline const QString ON_PAUSE = QStringLiteral("ON_PAUSE");
    static inline const QString ON_STEP_DONE = QStringLiteral("ON_STEP_DONE");
    static inline const QString ON_TUTORIAL_SELECTED = QStringLiteral("ON_TUTORIAL_SELECTED");
    // Has no named constant of its own on the screen's side; the text is the event type.
    static inline const QString ON_START_PLAY_TOOL = QStringLiteral("ON_START_PLAY_TOOL");
    // The one key of an "ON_STEP_DONE" payload.
    static inline const QString REACHED_THE_END = QStringLiteral("reachedTheEnd");

    TutorialEvent() = default;
    explicit TutorialEvent(QString type, QVariant params = {}, bool bubbles = false,
                           bool cancelable = false)
        : m_type(std::move(type)), m_params(std::move(params)), m_bubbles(bubbles),
          m_cancelable(cancelable)
    {
    }

    const QString& type() const { return m_type; }
    // Null unless the type carries a payload ("ON_STEP_DONE": a map with "reachedTheEnd").
    const QVariant& params() const { return m_params; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    // The "reachedTheEnd" value of an "ON_STEP_DONE" payload; false for any other event.
    bool reachedTheEnd() const { return m_params.toMap().value(REACHED_THE_END).toBool(); }

private:
    QString m_type;
    QVariant m_params;
    bool m_bubbles = false;
    bool m_cancelable = false;
};

} // namespace player

Q_DECLARE_METATYPE(player::TutorialEvent)
