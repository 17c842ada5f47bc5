#include "EventLoopApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimerEvent>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Counts what reaches the timed delivery: the events of one receiver, and any of a thread
// other than the application's.
class RecordingApplication final : public bench::EventLoopApplication {
public:
    using EventLoopApplication::EventLoopApplication;

    std::atomic<const QObject*> target{nullptr};
    std::atomic<int> timedForTarget{0};
    std::atomic<int> timedOffThread{0};
    // The depth the target's last event was delivered at.
    std::atomic<int> depthForTarget{0};

protected:
    bool notifyOnEventLoop(QObject* receiver, QEvent* event) override
    {
        if (receiver == target.load()) {
            depthForTarget = depth();
        }
        if (QThread::currentThread() != thread()) {
            ++timedOffThread;
        }
        if (receiver == target.load()) {
            ++timedForTarget;
        }
        return QApplication::notify(receiver, event);
    }
};

RecordingApplication* recordingApp()
{
    return static_cast<RecordingApplication*>(QCoreApplication::instance());
}

// Handles posted and timer events on whichever thread it lives on.
class Receiver final : public QObject {
public:
    std::atomic<int> handled{0};
    int ticksWanted = 0;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            ++handled;
        }
    }
    void timerEvent(QTimerEvent* event) override
    {
        if (++handled >= ticksWanted) {
            killTimer(event->timerId());
        }
    }
};

// Sends a user event to next while its own user event is delivered.
class Relay final : public QObject {
public:
    QObject* next = nullptr;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == QEvent::User && next) {
            QEvent sent(QEvent::User);
            QCoreApplication::sendEvent(next, &sent);
        }
    }
};

enum class Kind { QueuedCall, PostedEvent, Timer };

} // namespace

Q_DECLARE_METATYPE(Kind)

class tst_EventLoopApplication : public QObject {
    Q_OBJECT

private slots:
    void timesOnlyTheEventsOfTheApplicationsThread_data();
    void timesOnlyTheEventsOfTheApplicationsThread();
    void countsTheDepthOfNestedEvents_data();
    void countsTheDepthOfNestedEvents();
};

void tst_EventLoopApplication::timesOnlyTheEventsOfTheApplicationsThread_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("onOtherThread");
    QTest::newRow("queued calls, own thread") << Kind::QueuedCall << false;
    QTest::newRow("queued calls, another thread") << Kind::QueuedCall << true;
    QTest::newRow("posted events, own thread") << Kind::PostedEvent << false;
    QTest::newRow("posted events, another thread") << Kind::PostedEvent << true;
    QTest::newRow("timer events, own thread") << Kind::Timer << false;
    QTest::newRow("timer events, another thread") << Kind::Timer << true;
}

// Qt's own threads (its network thread among them) deliver their events through notify()
// while the event loop runs; a benchmark records its figures unlocked, so those events must
// never reach its timing. The application's own events all do.
void tst_EventLoopApplication::timesOnlyTheEventsOfTheApplicationsThread()
{
    QFETCH(Kind, kind);
    QFETCH(bool, onOtherThread);
    constexpr int count = 50;

    QThread other;
    auto receiver = std::make_unique<Receiver>();
    receiver->ticksWanted = count;
    if (onOtherThread) {
        other.start();
        receiver->moveToThread(&other);
    }
    RecordingApplication* app = recordingApp();
    app->timedForTarget = 0;
    app->timedOffThread = 0;
    app->target = receiver.get();
    const auto cleanUp = qScopeGuard([&] {
        app->target = nullptr;
        if (onOtherThread) {
            // Deleted on its own thread, which then ends.
            receiver.release()->deleteLater();
            other.quit();
            other.wait();
        }
    });

    Receiver* const r = receiver.get();
    switch (kind) {
    case Kind::QueuedCall:
        for (int i = 0; i < count; ++i) {
            QMetaObject::invokeMethod(
                r, [r] { ++r->handled; }, Qt::QueuedConnection);
        }
        break;
    case Kind::PostedEvent:
        for (int i = 0; i < count; ++i) {
            QCoreApplication::postEvent(r, new QEvent(QEvent::User));
        }
        break;
    case Kind::Timer:
        // Started on the receiver's own thread, as a timer must be.
        QMetaObject::invokeMethod(
            r, [r] { r->startTimer(1); }, Qt::QueuedConnection);
        break;
    }
    QTRY_COMPARE(receiver->handled.load(), count);

    if (onOtherThread) {
        QCOMPARE(app->timedForTarget.load(), 0);
    } else {
        QVERIFY(app->timedForTarget.load() >= count);
    }
    QCOMPARE(app->timedOffThread.load(), 0);
}

void tst_EventLoopApplication::countsTheDepthOfNestedEvents_data()
{
    QTest::addColumn<int>("relays");
    QTest::newRow("handed out by the event loop") << 0;
    QTest::newRow("sent while another is delivered") << 1;
    QTest::newRow("sent within a sent one") << 2;
}

// A benchmark times the events the event loop hands out, each with the ones sent within it:
// depth() tells the two apart.
void tst_EventLoopApplication::countsTheDepthOfNestedEvents()
{
    QFETCH(int, relays);
    Receiver receiver;
    std::vector<std::unique_ptr<Relay>> chain;
    QObject* first = &receiver;
    for (int i = 0; i < relays; ++i) {
        auto relay = std::make_unique<Relay>();
        relay->next = first;
        first = relay.get();
        chain.push_back(std::move(relay));
    }
    RecordingApplication* app = recordingApp();
    app->depthForTarget = 0;
    app->target = &receiver;
    const auto cleanUp = qScopeGuard([&] { app->target = nullptr; });
    QCoreApplication::postEvent(first, new QEvent(QEvent::User));
    QTRY_COMPARE(receiver.handled.load(), 1);
    QCOMPARE(app->depthForTarget.load(), relays + 1);
}

int main(int argc, char** argv)
{
    RecordingApplication app(argc, argv);
    tst_EventLoopApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_EventLoopApplication.moc"
