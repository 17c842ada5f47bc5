#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace browse {

// The app-wide list event. "SCROLLING_STARTED" travels on the application's dispatcher from a
// swiped tutorial row, or from the catalogue screen leaving favourites mode, to every tutorial
// row, which closes its delete bar. The other types and the two fields are part of the event
// but nothing sends or reads them.
class ScrollingEvent final {
public:
    static inline const QString SCROLLING_STARTED = QStringLiteral("SCROLLING_STARTED");
    static inline const QString SCROLLING_STOPPED = QStringLiteral("SCROLLING_STOPPED");
    static inline const QString TAP_ACTION = QStringLiteral("TAP_ACTION");
    static inline const QString DELETE_ACTION = QStringLiteral("DELETE_ACTION");

    ScrollingEvent() = default;
    explicit ScrollingEvent(QString type, bool bubbles = false, bool cancelable = false)
        : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable)
    {
    }

    const QString& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }

    const QVariant& userObj() const { return m_userObj; }
    void setUserObj(const QVariant& value) { m_userObj = value; }
    qint32 userId() const { return m_userId; }
    void setUserId(qint32 value) { m_userId = value; }

private:
    QString m_type;
    bool m_bubbles = false;
    bool m_cancelable = false;
    QVariant m_userObj;
    qint32 m_userId = 0;
};

} // namespace browse

Q_DECLARE_METATYPE(browse::ScrollingEvent)
