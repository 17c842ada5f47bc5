#include "platform/core/PropertyChangeEvent.h"
#include "platform/core/UncaughtError.h"
#include "shell/AlertDialog.h"
#include "shell/DebugDialog.h"
#include "shell/DebugHelper.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using platform::core::PropertyChangeEvent;
using shell::DebugHelper;

class tst_DebugHelper : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the log as the process starts.
    void startsAsTheEmptyText();
    void writersAppendByConcatenation();
    void noValueLeavesTheLogEmpty();
    void changesAreSentOnlyOnAChange();
    void secretsNeverReachTheLog_data();
    void secretsNeverReachTheLog();
    void dialogsAreSkippedWhereNoWidgetsCanBeShown();
};

void tst_DebugHelper::startsAsTheEmptyText()
{
    DebugHelper* helper = DebugHelper::getInstance();
    QVERIFY(helper);
    QCOMPARE(DebugHelper::getInstance(), helper);
    QVERIFY(helper->debugText().isEmpty());
    QVERIFY(!helper->debugText().isNull());
}

void tst_DebugHelper::writersAppendByConcatenation()
{
    DebugHelper* helper = DebugHelper::getInstance();
    helper->setDebugText(QStringLiteral(""));
    QSignalSpy changes(helper, &DebugHelper::propertyChange);
    // A writer adds to the log by setting the old text followed by its own. The whole text is
    // read on the way in, so a secret that arrives split over two writes is still blotted out
    // once it is whole, and what was already there is kept as it was.
    helper->setDebugText(helper->debugText() + QStringLiteral("Error #2032 load.php?tok"));
    QCOMPARE(helper->debugText(), QStringLiteral("Error #2032 load.php?tok"));
    helper->setDebugText(helper->debugText() + QStringLiteral("en=feedbeef0123&x=1\n"));
    QCOMPARE(helper->debugText(), QStringLiteral("Error #2032 load.php?token=***&x=1\n"));
    QCOMPARE(changes.count(), 2);
    const auto last = changes.at(1).first().value<PropertyChangeEvent>();
    QCOMPARE(last.oldValue.toString(), QStringLiteral("Error #2032 load.php?tok"));
    QCOMPARE(last.newValue.toString(), helper->debugText());

    // The device-token button replaces the whole log.
    helper->setDebugText(QStringLiteral("a1b2c3d4e5f6"));
    QCOMPARE(helper->debugText(), QStringLiteral("a1b2c3d4e5f6"));
}

void tst_DebugHelper::noValueLeavesTheLogEmpty()
{
    DebugHelper* helper = DebugHelper::getInstance();
    helper->setDebugText(QStringLiteral("something"));
    QSignalSpy changes(helper, &DebugHelper::propertyChange);
    helper->setDebugText(QString());
    QVERIFY(helper->debugText().isEmpty());
    QVERIFY(!helper->debugText().isNull());
    QCOMPARE(changes.count(), 1);
    // A device without a token yet: the log stays empty, and nothing changes.
    helper->setDebugText(QString());
    QCOMPARE(changes.count(), 1);
    QVERIFY(!helper->debugText().isNull());
}

void tst_DebugHelper::changesAreSentOnlyOnAChange()
{
    DebugHelper* helper = DebugHelper::getInstance();
    helper->setDebugText(QStringLiteral(""));
    QSignalSpy changes(helper, &DebugHelper::propertyChange);
    helper->setDebugText(QStringLiteral("x"));
    helper->setDebugText(QStringLiteral("x"));
    helper->setDebugText(QStringLiteral("xy"));
    QCOMPARE(changes.count(), 2);
    const auto event = changes.at(1).first().value<PropertyChangeEvent>();
    QCOMPARE(event.type, PropertyChangeEvent::PROPERTY_CHANGE);
    QCOMPARE(event.property, DebugHelper::DEBUG_TEXT);
    QCOMPARE(event.oldValue.toString(), QStringLiteral("x"));
    QCOMPARE(event.newValue.toString(), QStringLiteral("xy"));
}

void tst_DebugHelper::secretsNeverReachTheLog_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("kept");

    QTest::newRow("key in a URL") << QStringLiteral("http://site/token.php?key=abc123&v=2")
                                  << QStringLiteral("http://site/token.php?key=***&v=2");
    QTest::newRow("token pair") << QStringLiteral("api.php token=T0K3N method=x")
                                << QStringLiteral("api.php token=*** method=x");
    QTest::newRow("registered secret") << QStringLiteral("push secret RegisteredS3cret here")
                                       << QStringLiteral("push secret *** here");
    QTest::newRow("already scrubbed text stays as it is")
        << QStringLiteral("key=*** and more") << QStringLiteral("key=*** and more");
}

void tst_DebugHelper::secretsNeverReachTheLog()
{
    QFETCH(QString, written);
    QFETCH(QString, kept);
    platform::core::registerSecret(QStringLiteral("RegisteredS3cret"));
    DebugHelper* helper = DebugHelper::getInstance();
    helper->setDebugText(written);
    QCOMPARE(helper->debugText(), kept);
}

void tst_DebugHelper::dialogsAreSkippedWhereNoWidgetsCanBeShown()
{
    // This program runs without a QApplication, as a headless tool of the app would: an error
    // report that raises an alert must not abort it.
    QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
    QCOMPARE(shell::AlertDialog::showDialog(QStringLiteral("Error")), nullptr);
    QCOMPARE(shell::AlertDialog::dialog(), nullptr);
    shell::AlertDialog::closeDialog();
    QCOMPARE(shell::DebugDialog::showDialog(), nullptr);
    shell::DebugDialog::closeDialog();
}

QTEST_GUILESS_MAIN(tst_DebugHelper)
#include "tst_DebugHelper.moc"
