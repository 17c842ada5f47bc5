/*
 * Tests change events through Level, a minimal Observable whose setter hands its member to
 * assignProperty(). One test counts the signals for a repeated value, the other sets the property
 * again from inside the handler.
 */
#include "platform/core/Observable.h"

#include <QSignalSpy>
#include <QTest>

using platform::core::Observable;
using platform::core::PropertyChangeEvent;

namespace {

class Level final : public Observable {
public:
    QString level() const { return m_level; }
    void setLevel(const QString& value) { assignProperty(QStringLiteral("level"), m_level, value); }

private:
    QString m_level;
};

} // namespace

class tst_Observable final : public QObject {
    Q_OBJECT

private slots:
    void sendsOnlyOnAChange()
    {
        Level object;
        QSignalSpy spy(&object, &Observable::propertyChange);
        object.setLevel(QStringLiteral("BEGINNER"));
        object.setLevel(QStringLiteral("BEGINNER"));
        QCOMPARE(spy.count(), 1);
        const auto event = spy.at(0).at(0).value<PropertyChangeEvent>();
        QCOMPARE(event.type, QStringLiteral("propertyChange"));
        QCOMPARE(event.property, QStringLiteral("level"));
        // m_level starts as a null QString, so the old value is compared as empty text.
        QVERIFY(event.oldValue.toString().isEmpty());
        QCOMPARE(event.newValue.toString(), QStringLiteral("BEGINNER"));
    }

    void listenerMaySetAgainInsideItsHandler()
    {
        Level object;
        QStringList seen;
        QObject::connect(&object, &Observable::propertyChange, [&](const PropertyChangeEvent& e) {
            seen << e.oldValue.toString() + QStringLiteral(">") + e.newValue.toString();
            // This condition ends the recursion: the nested change to "B" calls the handler again,
            // which then sets nothing.
            if (e.newValue.toString() == QStringLiteral("A")) {
                object.setLevel(QStringLiteral("B"));
            }
        });
        object.setLevel(QStringLiteral("A"));
        // "A>B" shows that the member already held "A" when the first event was sent.
        QCOMPARE(seen, (QStringList{QStringLiteral(">A"), QStringLiteral("A>B")}));
        QCOMPARE(object.level(), QStringLiteral("B"));
    }
};

QTEST_GUILESS_MAIN(tst_Observable)
#include "tst_Observable.moc"
