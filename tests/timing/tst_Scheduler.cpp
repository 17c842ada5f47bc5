/*
 * Checks a timer scheduler against a clock the tests move by hand, so expected firing times can be
 * written as plain numbers. While a VirtualTime lives its scheduler is the default one, which is
 * how Timer and TimerGroup objects built after it land on the same clock without being handed it.
 * advance() steps through the due callbacks and shows them their own due time, while runPending()
 * runs next-turn work and leaves the time alone. Callbacks record into locals captured by
 * reference, and the checks read those afterwards. The last test uses the real clock and needs a
 * turning event loop.
 */
#include "platform/core/UncaughtError.h"
#include "platform/timing/RealClock.h"
#include "platform/timing/Scheduler.h"
#include "platform/timing/Timer.h"
#include "platform/timing/TimerGroup.h"
#include "platform/timing/VirtualTime.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace platform::timing;
using platform::core::UncaughtError;

// Qt Test runs the private slots in declaration order; a slot ending in _data fills the table for
// the slot of the same name. The class has no data members, so no state passes between tests
// through it. A failing QVERIFY or QCOMPARE only returns from the function it stands in, so inside
// a lambda it marks the test failed but does not leave the test.
class tst_Scheduler final : public QObject {
    Q_OBJECT

private slots:
    // The rule under test is that a repeating timer's due times are multiples of its period
    // counted from arming, not from when the clock happened to stop. A scheduler that set the next
    // tick to "now plus 8.5" would slip a little on each uneven step.
    void repeatingTimerTicksOnItsGridWithoutDrift()
    {
        VirtualTime time;
        QList<double> ticks;
        time.scheduler().repeating(8.5, [&] { ticks.append(time.now()); });

        time.advance(8.4);
        QVERIFY(ticks.isEmpty());
        time.advance(0.1);
        QCOMPARE(ticks, QList<double>{8.5});
        // One advance of two periods must give two ticks, at 17.0 and 25.5, each seeing its own
        // time instead of the end of the advance.
        time.advance(17.0);
        QCOMPARE(ticks, (QList<double>{8.5, 17.0, 25.5}));

        // Odd steps do not move the ticks: tick k is at exactly k × 8.5 ms.
        for (int i = 0; i < 30000; ++i) {
            time.advance(3.7);
        }
        // The clock is at about 25.5 + 30000 × 3.7 = 111025.5 ms here, which holds 13061 whole
        // periods; the 13062nd tick would be due at 111027.
        const int expected = static_cast<int>(std::floor(time.now() / 8.5));
        QCOMPARE(ticks.size(), expected);
        for (int k = 0; k < ticks.size(); ++k) {
            // The comparison is exact because QCOMPARE on two doubles accepts a small relative
            // difference, which could hide drift this far out. 8.5 and its multiples have exact
            // binary values, so a correct grid leaves no rounding error.
            if (ticks[k] != (k + 1) * 8.5) {
                QFAIL(qPrintable(QStringLiteral("tick %1 ran at %2 ms, expected %3 ms")
                                     .arg(k + 1)
                                     .arg(ticks[k], 0, 'f', 6)
                                     .arg((k + 1) * 8.5, 0, 'f', 6)));
            }
        }
    }

    // Covers cancelling from outside and from within the timer's own callback. cancel() returns
    // true only when it removed a waiting timer, so a second cancel and a cancel of an empty
    // handle both return false.
    void cancelStopsATimer()
    {
        VirtualTime time;
        int outside = 0;
        int inside = 0;
        const TimerHandle stopped = time.scheduler().repeating(8.5, [&] { ++outside; });
        // The handle is declared before the lambda and captured by reference, because repeating()
        // returns its value only after the lambda has been built. By the third tick it holds the
        // real handle.
        TimerHandle self;
        self = time.scheduler().repeating(10, [&] {
            if (++inside == 3) {
                QVERIFY(time.scheduler().cancel(self));
            }
        });

        // At 20 ms the first timer has ticked at 8.5 and 17, and the second at 10 and 20. The
        // second cancels itself at 30, during the long advance below.
        time.advance(20);
        QCOMPARE(outside, 2);
        QVERIFY(time.scheduler().isPending(stopped));
        QVERIFY(time.scheduler().cancel(stopped));
        QVERIFY(!time.scheduler().isPending(stopped));
        QVERIFY(!time.scheduler().cancel(stopped));
        QVERIFY(!time.scheduler().cancel(TimerHandle()));

        time.advance(1000);
        QCOMPARE(outside, 2);
        QCOMPARE(inside, 3);
        QCOMPARE(time.scheduler().pendingCount(), 0);
    }

    // A period below 1 ms is treated as next-turn work instead of a timed wait. The rows cover
    // both sides of zero and 0.999, just under the limit. NaN has its own row because it compares
    // false with every number, so a plain "period < 1" test would let it through to the timed
    // queue.
    void shortPeriodsRunOnTheNextTurn_data()
    {
        QTest::addColumn<double>("period");
        QTest::newRow("balloon tick at delay 17") << 1.0 / 17.0;
        QTest::newRow("balloon tick at delay 34") << 1.0 / 34.0;
        QTest::newRow("just under a millisecond") << 0.999;
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }

    void shortPeriodsRunOnTheNextTurn()
    {
        QFETCH(double, period);
        // Starting at 100 instead of 0 shows that the callback runs without the clock moving and
        // without it being reset.
        VirtualTime time(100);
        int ran = 0;
        time.scheduler().singleShot(period, [&] { ++ran; });
        QCOMPARE(ran, 0); // never inside the call that armed it
        // runPending() returns how many callbacks it ran, so the 1 here and the 0 at the end show
        // that the one-shot ran once and left nothing behind.
        QCOMPARE(time.runPending(), 1);
        QCOMPARE(ran, 1);
        QCOMPARE(time.now(), 100.0);
        QCOMPARE(time.runPending(), 0);
    }

    // The other side of the limit: exactly 1.0 ms is a timed wait, so runPending() finds nothing
    // to do and the callback needs the clock to reach 1.0.
    void oneMillisecondWaitsForTime()
    {
        VirtualTime time;
        int ran = 0;
        time.scheduler().singleShot(1.0, [&] { ++ran; });
        QCOMPARE(time.runPending(), 0);
        time.advance(0.99);
        QCOMPARE(ran, 0);
        time.advance(0.01);
        QCOMPARE(ran, 1);
    }

    // A turn takes only the work that was queued when it began. Without that rule, a callback that
    // queues itself again would keep a single runPending() from returning.
    void nextTurnWorkQueuedInATurnWaitsForTheFollowingOne()
    {
        VirtualTime time;
        QStringList order;
        time.scheduler().callLater([&] {
            order << "first";
            time.scheduler().callLater([&] { order << "second"; });
        });
        QCOMPARE(time.runPending(), 1);
        QCOMPARE(order, QStringList{"first"});
        QCOMPARE(time.runPending(), 1);
        QCOMPARE(order, (QStringList{"first", "second"}));
    }

    void advanceRunsNextTurnWorkBeforeTimeMovesOn()
    {
        // A balloon-like chain: each tick re-arms a 0.059 ms one-shot; it completes before a
        // 1 ms timer armed at the same moment.
        VirtualTime time;
        QStringList order;
        int states = 0;
        // The function refers to itself by reference, so it must outlive the chain it arms. The
        // call below starts it and 15 re-arms follow, which makes 16 states.
        std::function<void()> step = [&] {
            if (++states < 16) {
                time.scheduler().singleShot(0.059, step);
            } else {
                order << QStringLiteral("chain done at %1").arg(time.now());
            }
        };
        time.scheduler().singleShot(0.059, step);
        time.scheduler().singleShot(
            1, [&] { order << QStringLiteral("timer at %1").arg(time.now()); });
        // advance() must drain next-turn work, including work queued while draining, before it
        // moves the clock. That is why the whole chain reports time 0 and not 16 × 0.059 = 0.944.
        time.advance(5);
        QCOMPARE(order, (QStringList{"chain done at 0", "timer at 1"}));
        QCOMPARE(states, 16);
    }

    // A one-shot counts as stopped before its callback runs. If it still counted as running,
    // start() inside the callback would be ignored, as the double start below is, and the chain
    // would end after one tick.
    void oneShotReArmedFromItsOwnCallback()
    {
        VirtualTime time;
        QList<double> ticks;
        // The timer is built with an empty callback because the real one captures the timer
        // itself.
        Timer timer(8.5, {});
        timer.setCallback([&] {
            ticks.append(time.now());
            QVERIFY(!timer.isRunning());
            if (ticks.size() < 4) {
                timer.start();
            }
        });
        timer.start();
        timer.start(); // running already: no second timer
        QCOMPARE(time.scheduler().pendingCount(), 1);
        time.advance(100);
        QCOMPARE(ticks, (QList<double>{8.5, 17.0, 25.5, 34.0}));
        QVERIFY(!timer.isRunning());

        // A handle-based one-shot re-armed from its callback, with a new period each time.
        QList<double> rearmed;
        std::function<void()> tick = [&] {
            rearmed.append(time.now());
            if (rearmed.size() < 3) {
                // The clock stands at 100 when this part begins, so the ticks fall at 117, then
                // 11.33 later at 128.33, then 22.66 later at 150.99.
                time.scheduler().singleShot(rearmed.size() * 11.33, tick);
            }
        };
        time.scheduler().singleShot(17, tick);
        time.advance(100);
        QCOMPARE(rearmed.size(), 3);
        QCOMPARE(rearmed[1] - rearmed[0], 11.33);
        QVERIFY(qFuzzyCompare(rearmed[2] - rearmed[1], 22.66));
    }

    // Due time decides first and arming order breaks ties. The callback armed at 5 is also due at
    // 10, but it was armed after "a", "c" and "b", so it runs behind them.
    void timersDueTogetherFireInArmingOrder()
    {
        VirtualTime time;
        QStringList order;
        time.scheduler().singleShot(10, [&] { order << "a"; });
        time.scheduler().singleShot(20, [&] { order << "late"; });
        time.scheduler().singleShot(10, [&] { order << "c"; });
        time.scheduler().singleShot(5, [&] {
            order << "early";
            // Armed during the advance and due before its end: runs within it.
            time.scheduler().singleShot(5, [&] { order << "armed at 5"; });
        });
        time.scheduler().singleShot(10, [&] { order << "b"; });
        time.advance(30);
        QCOMPARE(order, (QStringList{"early", "a", "c", "b", "armed at 5", "late"}));
    }

    // Both timers are due at 10, so the victim is already due when the killer cancels it. The
    // scheduler must therefore look at each timer again just before running it, and not work
    // through a list fixed in advance.
    void callbacksMayCancelOthersAndSeeTheirTime()
    {
        VirtualTime time;
        QStringList order;
        TimerHandle victim;
        time.scheduler().singleShot(10, [&] {
            order << QStringLiteral("killer at %1").arg(time.now());
            time.scheduler().cancel(victim);
        });
        victim = time.scheduler().singleShot(10, [&] { order << "victim"; });
        // advanceTo() takes a point in time, not a distance. The clock ends at 50 although nothing
        // is due after 10.
        time.advanceTo(50);
        QCOMPARE(order, QStringList{"killer at 10"});
        QCOMPARE(time.now(), 50.0);
    }

    // An exception leaving a callback goes to the uncaught error handler and must not unwind
    // through advance(), or the timers behind it would be lost. The two throws cover a standard
    // exception, which carries a message, and a plain int, for which only the type is checked.
    void aThrowingCallbackIsReportedAndTheOthersGoOn()
    {
        VirtualTime time;
        QList<UncaughtError> reports;
        auto previous = platform::core::setUncaughtErrorHandler(
            [&](const UncaughtError& error) { reports.append(error); });
        int later = 0;
        int repeats = 0;
        time.scheduler().singleShot(5, [] { throw std::runtime_error("tool broke"); });
        time.scheduler().repeating(5, [&] {
            if (++repeats == 1) {
                throw 42;
            }
        });
        time.scheduler().singleShot(6, [&] { ++later; });
        time.advance(10);
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave a
        // handler installed that refers to this test's local list.
        platform::core::setUncaughtErrorHandler(previous);

        QCOMPARE(later, 1);
        QCOMPARE(repeats, 2); // the repeating timer survived its own throw
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[0].message, QStringLiteral("tool broke"));
        QCOMPARE(reports[0].type, QStringLiteral("std::runtime_error"));
        QCOMPARE(reports[0].where, QStringLiteral("timer"));
        QCOMPARE(reports[1].type, QStringLiteral("int"));
    }

    // A timer tied to a QObject lives no longer than that object. Both fire once at 5 while the
    // context exists; after the reset the repeating one must neither run nor stay counted as
    // pending.
    void aTimerOfADestroyedContextIsDropped()
    {
        VirtualTime time;
        int ran = 0;
        auto context = std::make_unique<QObject>();
        time.scheduler().singleShot(5, context.get(), [&] { ++ran; });
        time.scheduler().repeating(5, context.get(), [&] { ++ran; });
        time.advance(5);
        QCOMPARE(ran, 2);
        context.reset();
        time.advance(50);
        QCOMPARE(ran, 2);
        QCOMPARE(time.scheduler().pendingCount(), 0);
    }

    // Destroying a Timer from its own callback must be allowed, and the repeat due at 17 must go
    // with it. The callback uses its captures before the reset and not after, because the reset
    // may destroy the callback too.
    void aTimerMayBeDestroyedInsideItsOwnCallback()
    {
        VirtualTime time;
        int ran = 0;
        auto timer = std::make_unique<Timer>();
        timer->setDelay(8.5);
        timer->setRepeating(true);
        timer->setCallback([&] {
            ++ran;
            timer.reset();
        });
        timer->start();
        time.advance(100);
        QCOMPARE(ran, 1);
        QCOMPARE(time.scheduler().pendingCount(), 0);
    }

    // A new delay leaves the running grid alone: set at 25, it does not move the tick at 30.
    // restart() then begins a new grid at 30 with the 3 ms delay, giving 33 and 36 before the stop
    // at 37.
    void aTimerStopsAndTakesANewDelayOnItsNextStart()
    {
        VirtualTime time;
        QList<double> ticks;
        Timer timer(10, [&] { ticks.append(time.now()); });
        timer.setRepeating(true);
        timer.start();
        time.advance(25);
        timer.setDelay(3); // applies from the next start
        time.advance(5);
        QCOMPARE(ticks, (QList<double>{10, 20, 30}));
        timer.restart();
        time.advance(7);
        QCOMPARE(ticks, (QList<double>{10, 20, 30, 33, 36}));
        timer.stop();
        QVERIFY(!timer.isRunning());
        time.advance(100);
        QCOMPARE(ticks.size(), 5);
    }

    // A TimerGroup cancels the timers armed through it together, and its RunToken tells whether
    // the run it was taken in is still the current one. Timers armed directly on the scheduler are
    // outside the group and go on.
    void aGroupCancelsItsRunAtOnce()
    {
        VirtualTime time;
        TimerGroup run;
        int ticks = 0;
        int others = 0;
        run.repeating(8.5, [&] { ++ticks; });
        run.singleShot(120, [&] { ++ticks; });
        run.callLater([&] { ++ticks; });
        time.scheduler().repeating(10, [&] { ++others; });
        const RunToken token = run.token();
        QVERIFY(token.isCurrent());
        QCOMPARE(run.pendingCount(), 3);

        time.advance(17);
        QCOMPARE(ticks, 3); // the next-turn call and two ticks
        // The next-turn call has fired and is no longer counted; the repeating timer and the
        // one-shot at 120 remain.
        QCOMPARE(run.pendingCount(), 2);

        run.cancelAll(); // a seek
        QVERIFY(!token.isCurrent());
        // Only tokens taken before cancelAll() go stale; a token taken afterwards belongs to the
        // new run.
        QVERIFY(run.token().isCurrent());
        QCOMPARE(run.pendingCount(), 0);
        time.advance(200);
        QCOMPARE(ticks, 3);
        // The clock is at 217, so the 10 ms timer has ticked 21 times, the last at 210. It was not
        // touched by the group's cancel.
        QCOMPARE(others, 21);

        // The group goes on serving the next run, and cancels it when destroyed.
        RunToken next;
        {
            TimerGroup scoped;
            scoped.singleShot(5, [&] { ++ticks; });
            next = scoped.token();
        }
        QVERIFY(!next.isCurrent());
        QVERIFY(!RunToken().isCurrent());
        time.advance(10);
        QCOMPARE(ticks, 3);
    }

    // Arms and fires one timer at a time for a thousand rounds, as a long run would, and expects
    // none of them to be left counted in the group.
    void aGroupForgetsTimersThatFired()
    {
        VirtualTime time;
        TimerGroup run;
        int ran = 0;
        for (int i = 0; i < 1000; ++i) {
            run.singleShot(1, [&] { ++ran; });
            time.advance(1);
        }
        QCOMPARE(ran, 1000);
        QCOMPARE(run.pendingCount(), 0);
    }

    // VirtualTime objects nest: a new one becomes the default, and its end brings back the one
    // before it. They must therefore end in reverse order of creation, which scoped locals
    // guarantee.
    void virtualTimeIsTheDefaultWhileItLives()
    {
        Scheduler& real = Scheduler::instance();
        {
            VirtualTime outer;
            QCOMPARE(&Scheduler::instance(), &outer.scheduler());
            {
                VirtualTime inner;
                QCOMPARE(&Scheduler::instance(), &inner.scheduler());
            }
            QCOMPARE(&Scheduler::instance(), &outer.scheduler());
        }
        QCOMPARE(&Scheduler::instance(), &real);
        QVERIFY(dynamic_cast<RealClock*>(&real.clock()));
    }

    // A nested advance would move the clock under the callbacks still being run, so the call is
    // ignored with a warning. The callback goes on seeing 5, and the outer advance ends at 10 as
    // asked.
    void advanceFromInsideATimerIsRefused()
    {
        VirtualTime time;
        double seen = -1;
        time.scheduler().singleShot(5, [&] {
            time.advance(100);
            seen = time.now();
        });
        // The expected warning must be registered before the advance that causes it; Qt Test also
        // fails the test if the message does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             "VirtualClock: advance called from inside a timer; ignored");
        time.advance(10);
        QCOMPARE(seen, 5.0);
        QCOMPARE(time.now(), 10.0);
    }

    void realClockRunsTimersOnTheEventLoop()
    {
        Scheduler& scheduler = Scheduler::instance();
        QStringList order;
        scheduler.singleShot(3, [&] { order << "3 ms"; });
        scheduler.singleShot(0.059, [&] { order << "next turn"; });
        const TimerHandle cancelled = scheduler.singleShot(1, [&] { order << "cancelled"; });
        int repeats = 0;
        // Read before the repeating timer is armed, so the measured span can only be longer than
        // the timer's own. The third tick of 2.5 ms is then at least 7.5 ms after it, however late
        // the event loop runs.
        const double start = scheduler.now();
        double third = 0;
        TimerHandle repeating;
        repeating = scheduler.repeating(2.5, [&] {
            if (++repeats == 3) {
                third = scheduler.now() - start;
                scheduler.cancel(repeating);
            }
        });
        // Nothing may have run yet, because control has not returned to the event loop.
        // QTRY_COMPARE below turns the loop while it waits.
        QVERIFY(order.isEmpty());
        scheduler.cancel(cancelled);
        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order, (QStringList{"next turn", "3 ms"}));
        QTRY_COMPARE(repeats, 3);
        QVERIFY2(third >= 7.5, qPrintable(QStringLiteral("third tick after %1 ms").arg(third)));
        QCOMPARE(scheduler.pendingCount(), 0);
    }
};

// The guiless main creates a QCoreApplication, enough for the event loop the real clock needs. The
// moc output is included below it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Scheduler)
#include "tst_Scheduler.moc"
