#pragma once

#include <QMetaType>
#include <QString>

namespace player {

// The addresses of a drawing's two layer pictures, for a web page; always bubbles. Nothing in
// the app sends it.
class UrlPngEvent final {
public:
    static inline const QString GO_URL_PNG = QStringLiteral("go_url_png");

    UrlPngEvent() = default;
    UrlPngEvent(QString type, QString urlDraw, QString urlSketch)
        : m_type(std::move(type)), m_urlDraw(std::move(urlDraw)), m_urlSketch(std::move(urlSketch))
    {
    }

    const QString& type() const { return m_type; }
    const QString& urlDraw() const { return m_urlDraw; }
    const QString& urlSketch() const { return m_urlSketch; }
    bool bubbles() const { return true; }
    bool cancelable() const { return false; }

private:
    QString m_type;
    QString m_urlDraw;
    QString m_urlSketch;
};

} // namespace player

Q_DECLARE_METATYPE(player::UrlPngEvent)
