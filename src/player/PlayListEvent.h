#pragma once

#include <QMetaType>
#include <QString>

namespace player {

// The player's signals about the next-tutorial list; always bubbles, never cancelable. The screen
// requests its next tutorials on "go_playlist"; the other types have no listener in the app.
class PlayListEvent final {
public:
    static inline const QString GO_PLAYLIST = QStringLiteral("go_playlist");
    static inline const QString CANCEL_PLAYLIST = QStringLiteral("cancel_playlist");
    static inline const QString PLAYLIST_INPUT = QStringLiteral("playlist_input");
    static inline const QString SHOW_PLAYLIST = QStringLiteral("show_playlist");

    PlayListEvent() = default;
    PlayListEvent(QString type, QString url, QString desc)
        : m_type(std::move(type)), m_url(std::move(url)), m_desc(std::move(desc))
    {
    }

    const QString& type() const { return m_type; }
    const QString& url() const { return m_url; }
    const QString& desc() const { return m_desc; }
    bool bubbles() const { return true; }
    bool cancelable() const { return false; }

private:
    QString m_type;
    QString m_url;
    QString m_desc;
};

} // namespace player

Q_DECLARE_METATYPE(player::PlayListEvent)
