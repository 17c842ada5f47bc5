/*
 * Checks that a dispatched event reaches the listeners added for its type, in the order they were
 * added, and that a listener is gone once the QObject it was added with is destroyed.
 */
#include "platform/core/EventDispatcher.h"

#include <QTest>

#include <memory>

using platform::core::EventDispatcher;

class tst_EventDispatcher : public QObject {
    Q_OBJECT

private slots:
    void deliversToListenersOfTheTypeInOrderDuringTheCall();
    void aListenerGoesWithItsObject();
};

void tst_EventDispatcher::deliversToListenersOfTheTypeInOrderDuringTheCall()
{
    EventDispatcher dispatcher;
    QObject first, second, other;
    QStringList heard;
    dispatcher.addEventListener("A", &first,
                                [&](const QVariant& e) { heard << "first " + e.toString(); });
    dispatcher.addEventListener("A", &second,
                                [&](const QVariant& e) { heard << "second " + e.toString(); });
    dispatcher.addEventListener("B", &other, [&](const QVariant&) { heard << "other"; });

    // No event loop runs between this call and the check, so both handlers must have finished
    // before dispatchEvent() returns.
    dispatcher.dispatchEvent("A", QString("x"));
    QCOMPARE(heard, (QStringList{"first x", "second x"}));
    QCOMPARE(dispatcher.listenerCount("A"), 2);
}

void tst_EventDispatcher::aListenerGoesWithItsObject()
{
    EventDispatcher dispatcher;
    int heard = 0;
    auto row = std::make_unique<QObject>();
    dispatcher.addEventListener("A", row.get(), [&](const QVariant&) { ++heard; });
    // Destroying the object is the only removal done here; the count must fall to 0 without an
    // explicit remove call.
    row.reset();
    dispatcher.dispatchEvent("A");
    QCOMPARE(heard, 0);
    QCOMPARE(dispatcher.listenerCount("A"), 0);
}

QTEST_GUILESS_MAIN(tst_EventDispatcher)
#include "tst_EventDispatcher.moc"
