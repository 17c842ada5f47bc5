#pragma once

#include "platform/core/Observable.h"

#include <QString>

namespace player {

// The player's small progress panel: the text-format reader writes its parse progress into
// txtLoading ("42%"). show() asks for it as a modal pop-up and close() takes it away again (the
// player's skin shows it); nothing in the app calls show, so the panel is never seen.
class BaseLoadering final : public platform::core::Observable {
    Q_OBJECT

public:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 100;

    explicit BaseLoadering(QObject* parent = nullptr) : Observable(parent) {}

    QString txtLoading() const { return m_txtLoading; }
    void setTxtLoading(const QString& text)
    {
        assignProperty(QStringLiteral("txtLoading"), m_txtLoading, text);
    }

    bool isShown() const { return m_shown; }
    void show() { setShown(true); }
    void close() { setShown(false); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    void moveTo(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

signals:
    void shownChanged(bool shown);

private:
    void setShown(bool shown)
    {
        if (m_shown != shown) {
            m_shown = shown;
            emit shownChanged(shown);
        }
    }

    QString m_txtLoading;
    bool m_shown = false;
    double m_x = 0;
    double m_y = 0;
};

} // namespace player
