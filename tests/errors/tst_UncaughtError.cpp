/*
 * Checks that exceptions leaving event handlers, timers and queued slots become reports while the
 * application goes on, and that secrets are masked in what is reported. Fragile supplies handlers
 * that throw, and ReportSpy puts itself in place of the process-wide handler for the length of one
 * test. The tests that throw through event delivery depend on the GuardedApplication made in main.
 * The remaining ones call the reporting and scrubbing functions directly.
 */
#include "platform/core/GuardedApplication.h"
#include "platform/core/UncaughtError.h"

#include <QEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace platform::core;

namespace {

// Numbers above QEvent::User are left to applications, so neither type collides with an event that
// Qt sends itself.
const QEvent::Type ThrowingEvent = static_cast<QEvent::Type>(QEvent::User + 1);
const QEvent::Type QuietEvent = static_cast<QEvent::Type>(QEvent::User + 2);

// An object whose handlers throw, as a broken screen or reply handler would.
class Fragile final : public QObject {
    Q_OBJECT

public:
    // Shows that events are still delivered after a throw.
    int quietEvents = 0;

    bool event(QEvent* e) override
    {
        // The message carries a token, so one throw exercises both the catching and the masking.
        if (e->type() == ThrowingEvent) {
            throw std::runtime_error("handler failed at api.php?method=x&token=5e3f&page=1");
        }
        if (e->type() == QuietEvent) {
            ++quietEvents;
            return true;
        }
        return QObject::event(e);
    }

public slots:
    void failInASlot() { throw std::logic_error("slot failed"); }
};

// Collects reports while it lives.
class ReportSpy final {
public:
    ReportSpy()
    {
        // The handler captures this, so it must not stay installed once the spy is gone; the
        // destructor puts the previous one back. Spies therefore have to end in the reverse order
        // of their creation.
        m_previous = setUncaughtErrorHandler([this](const UncaughtError& e) { reports.append(e); });
    }
    ~ReportSpy() { setUncaughtErrorHandler(m_previous); }

    QList<UncaughtError> reports;

private:
    UncaughtErrorHandler m_previous;
};

} // namespace

class tst_UncaughtError final : public QObject {
    Q_OBJECT

private slots:
    void aThrowInAnEventHandlerIsReportedAndTheAppGoesOn()
    {
        ReportSpy spy;
        Fragile fragile;
        // Both events are posted before either is delivered, and they arrive in that order. The
        // quiet one is counted only if the throw does not break off the delivery loop.
        QCoreApplication::postEvent(&fragile, new QEvent(ThrowingEvent));
        QCoreApplication::postEvent(&fragile, new QEvent(QuietEvent));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(spy.reports.size(), 1);
        QCOMPARE(fragile.quietEvents, 1);

        const UncaughtError& report = spy.reports.first();
        // The report names the thrown C++ type, namespace included, and not just the base class
        // std::exception.
        QCOMPARE(report.type, QStringLiteral("std::runtime_error"));
        QCOMPARE(report.where, QStringLiteral("event"));
        QCOMPARE(report.message,
                 QStringLiteral("handler failed at api.php?method=x&token=***&page=1"));
        QVERIFY(!report.dump().contains(QStringLiteral("5e3f")));
    }

    void throwsFromTimersAndQueuedSlotsAreReported()
    {
        ReportSpy spy;
        Fragile fragile;
        bool after = false;
        // An int has no what() text, so this takes the path for things that are no std::exception;
        // its report carries only the type name.
        QTimer::singleShot(0, &fragile, [] { throw 7; });
        QMetaObject::invokeMethod(&fragile, &Fragile::failInASlot, Qt::QueuedConnection);
        // This timer fires after the two failures are due, so waiting for its flag waits for both
        // of them.
        QTimer::singleShot(1, &fragile, [&] { after = true; });
        QTRY_VERIFY(after);
        QCOMPARE(spy.reports.size(), 2);
        // The order between a zero timer and a queued call is not relied on, so the types are
        // sorted before they are compared.
        QStringList types{spy.reports[0].type, spy.reports[1].type};
        types.sort();
        QCOMPARE(types, (QStringList{"int", "std::logic_error"}));
    }

    void runGuardedReportsAtAHandlerBoundary()
    {
        ReportSpy spy;
        // The result tells whether the function returned normally: true and no report here, false
        // and one report when it throws. The first argument becomes the where of that report.
        QVERIFY(runGuarded(QStringLiteral("reply"), [] {}));
        QVERIFY(!runGuarded(QStringLiteral("reply"), [] { throw std::out_of_range("no output"); }));
        QCOMPARE(spy.reports.size(), 1);
        QCOMPARE(spy.reports[0].where, QStringLiteral("reply"));
        QCOMPARE(spy.reports[0].message, QStringLiteral("no output"));
    }

    void secretsAreScrubbed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("token in a query")
            << "api.php?method=drawings.getCategories&token=ab12cd&page=2"
            << "api.php?method=drawings.getCategories&token=***&page=2";
        QTest::newRow("key in a form") << "key=0123456789abcdef0123456789abcdef"
                                       << "key=***";
        // The name only has to end in key or token, in any letter case, and the value up to the
        // next delimiter is replaced.
        QTest::newRow("inside a longer name") << "api_key=s3cret apiToken=t0k"
                                              << "api_key=*** apiToken=***";
        QTest::newRow("any case, spaces, quotes") << "KEY = abc, \"token=xyz\""
                                                  << "KEY = ***, \"token=***\"";
        QTest::newRow("empty value") << "token=&page=1"
                                     << "token=***&page=1";
        // In keyword the letters after key come before the equals sign, and "token list" has no
        // equals sign, so neither is touched.
        QTest::newRow("other names stay") << "keyword=cats&page=3 token list"
                                          << "keyword=cats&page=3 token list";
    }

    void secretsAreScrubbed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(scrubSecrets(text), expected);
    }

    void aReportCarriesNoSecretAnywhere()
    {
        ReportSpy spy;
        // A registered secret is found by its value, so it is masked in the message even though no
        // name such as key= stands before it.
        registerSecret(QStringLiteral("feedfacefeedfacefeedfacefeedface"));
        UncaughtError error;
        error.type = QStringLiteral("IOError");
        error.message = QStringLiteral("sent feedfacefeedfacefeedfacefeedface");
        error.errorId = 2032;
        // A property is masked by its name or by its content: token loses its whole value, url
        // only the part after key=, and status stays.
        error.properties = {{QStringLiteral("token"), QStringLiteral("abcdef")},
                            {QStringLiteral("url"), QStringLiteral("http://h/token.php?key=k1")},
                            {QStringLiteral("status"), QStringLiteral("500")}};
        error.stackTrace = QStringLiteral("at getToken(key=k2)");
        reportUncaughtError(error);

        QCOMPARE(spy.reports.size(), 1);
        const UncaughtError& clean = spy.reports.first();
        // The dump puts the type first, then message, error number and the properties in the order
        // given. The stack trace is not part of it and is checked on its own.
        QCOMPARE(clean.dump(), QStringLiteral("IOError message=sent *** errorID=2032 token=*** "
                                              "url=http://h/token.php?key=*** status=500"));
        QCOMPARE(clean.stackTrace, QStringLiteral("at getToken(key=***)"));
    }

    void aFailingHandlerFallsBackToStderr()
    {
        int calls = 0;
        // The handler fails in both ways at once: it reports again and then throws. The nested
        // report must not enter it a second time, so calls stays at 1, and the exception must not
        // leave reportUncaughtError.
        auto previous = setUncaughtErrorHandler([&](const UncaughtError& e) {
            ++calls;
            reportUncaughtError(e); // reporting from inside the handler does not loop
            throw std::runtime_error("handler broke");
        });
        reportUncaughtError(UncaughtError{QStringLiteral("Error"), QStringLiteral("first")});
        // The handler refers to the local calls, so it has to be taken out before this function
        // ends.
        setUncaughtErrorHandler(previous);
        QCOMPARE(calls, 1);
        // The stderr default takes reports again.
        reportUncaughtError(UncaughtError{QStringLiteral("Error"), QStringLiteral("to stderr")});
    }
};

int main(int argc, char** argv)
{
    // A plain QCoreApplication does not catch what handlers throw, so the first throwing test
    // would end the process.
    GuardedApplication app(argc, argv);
    tst_UncaughtError test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UncaughtError.moc"
