#pragma once

#include "platform/core/Observable.h"

#include <QString>

namespace player {

// The player's small progress panel: the text-format reader writes its parse progress into
// txtLoading ("42%"). Nothing in the app shows it; the panel keeps the text for whoever does.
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

    double x() const { return m_x; }
    double y() const { return m_y; }
    void moveTo(double x, double y)
    {
        m_x = x;
        m_y = y;
    }

private:
    QString m_txtLoading;
    double m_x = 0;
    double m_y = 0;
};

} // namespace player
