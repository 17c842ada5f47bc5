/*
 * Checks the iOS and desktop roads of push registration, from the device's token event to the PUT
 * request on a local TLS server, and the way notification payloads become alerts. Most iOS tests
 * call startOnIos, which installs the settings and a fake device before the manager is created,
 * and then emit events on that fake. reportToken waits for the end of a registration, whether or
 * not a request was sent. Managers, settings and device services are process-wide, so init and
 * cleanup put the managers, services and network access back around each test.
 */
#include "PushFixture.h"
#include "TestCertificate.h"
#include "TestHttpServer.h"

#include "platform/device/DesktopPushClient.h"
#include "platform/device/DesktopRemoteNotifications.h"
#include "platform/net/NetworkAccess.h"
#include "platform/ui/PopUpManager.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using device_fakes::FakePushClient;
using device_fakes::FakeRemoteNotifications;
using platform::device::DeviceServices;
using platform::device::ExtensionRegistry;
using services::NotificationsManager;
using services::PushNotificationsManager;
using testsupport::CannedReply;
using testsupport::TestHttpServer;

using Parsed = QHash<QString, QString>;
// The alias is needed because the comma in QHash<QString, QString> would split the macro's
// argument. Both declarations let the types travel through test data columns.
Q_DECLARE_METATYPE(Parsed)
Q_DECLARE_METATYPE(CannedReply)

namespace {

// 64 hexadecimal digits, so the token may go into the request path.
const QString kToken =
    QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0");

// At namespace scope because a Qt message handler is a plain function and cannot carry a pointer
// to its test.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages << message;
}

} // namespace

class tst_PushRegistration final : public QObject {
    Q_OBJECT

private:
    QWidget m_application;
    testsupport::TestCertificate m_certificate;
    std::unique_ptr<TestHttpServer> m_server;
    // Borrowed: DeviceServices receives the object itself. It is set by startOnIos, so a test
    // calls that before it emits an event.
    FakeRemoteNotifications* m_remote = nullptr;

    // The iOS road: a phone's remote notifications and the push service on the TLS server.
    NotificationsManager& startOnIos(bool inProduction = true)
    {
        // Settings and remote notifications are in place before getInstance, since the manager
        // subscribes while it is being created.
        usePushSettings(QStringLiteral("127.0.0.1:%1").arg(m_server->port()), inProduction);
        auto remote = std::make_unique<FakeRemoteNotifications>();
        m_remote = remote.get();
        DeviceServices::setRemoteNotifications(std::move(remote));
        return NotificationsManager::getInstance();
    }

    // Sends a token event and waits until its registration has ended.
    void reportToken(NotificationsManager& manager, const QString& token)
    {
        // The spy comes before the event, because a registration that sends no request may end
        // while the signal is still being emitted.
        QSignalSpy finished(&manager, &NotificationsManager::registrationFinished);
        emit m_remote->token(token);
        QTRY_COMPARE(finished.count(), 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_certificate.isValid(), qPrintable(m_certificate.failure()));
        // Without this trust, the TLS handshake with the local server would fail and no PUT would
        // arrive.
        testsupport::TestCertificate::trust(m_certificate.certificate());
        m_server = std::make_unique<TestHttpServer>(m_certificate.serverConfiguration());
        QVERIFY(m_server->isListening());
        m_server->route(QStringLiteral("/api/device_tokens/") + kToken, CannedReply::text("{}"));
        m_application.resize(480, 320);
        platform::ui::PopUpManager::setTopLevelApplication(&m_application);
        m_application.show();
    }

    void init()
    {
        // An empty registry offers no cloud-messaging extension, which leaves the iOS road to the
        // tests.
        DeviceServices::setExtensions(std::make_unique<ExtensionRegistry>());
        m_server->clearRequests();
    }

    void cleanup()
    {
        NotificationsManager::resetInstance();
        PushNotificationsManager::resetInstance();
        shell::AlertDialog::closeDialog();
        DeviceServices::reset();
        // Some tests install a manager that lives on their own stack, so the pointer must not last
        // into the next test.
        platform::net::NetworkAccess::setManager(nullptr);
    }

    void startUpTellsThePushClientReadyThenRegistersOnce()
    {
        auto client = std::make_unique<FakePushClient>();
        FakePushClient* recorded = client.get();
        DeviceServices::setPushClient(std::move(client));

        PushNotificationsManager& manager = PushNotificationsManager::getInstance();
        QCOMPARE(&PushNotificationsManager::getInstance(), &manager);
        // The second getInstance above returned the same object and added no calls, so the two
        // entries come from the first.
        QCOMPARE(recorded->calls, (QStringList{"deviceReady", "registerForPush"}));

        // Its answers change nothing.
        emit recorded->tokenGranted(kToken);
        emit recorded->permissionRefused(QStringLiteral("denied"));
        emit recorded->notificationReceived({{"aps", "alert = \"hi\";"}});
        QCOMPARE(recorded->calls.size(), 2);
        QVERIFY(!shownAlert());
    }

    void onTheDesktopNeitherPathAsksAnythingOfTheNetwork()
    {
        // Counts requests as they are created, so even one that never reaches a server would show.
        // The server's own count covers traffic that goes round this manager.
        CountingNetworkAccess network;
        platform::net::NetworkAccess::setManager(&network);
        DeviceServices::setExtensions(ExtensionRegistry::desktop());
        usePushSettings(QStringLiteral("127.0.0.1:%1").arg(m_server->port()));

        PushNotificationsManager::getInstance();
        NotificationsManager& manager = NotificationsManager::getInstance();
        QTest::qWait(100);

        QCOMPARE(network.requests, 0);
        QCOMPARE(m_server->requests().size(), 0);
        QVERIFY(!manager.deviceToken());
        QVERIFY(!manager.apid());
        QVERIFY(manager.preferredStyles().isEmpty());
    }

    void theIosRoadSubscribesWithAlertBadgeAndSound()
    {
        NotificationsManager& manager = startOnIos();
        const QStringList styles{"alert", "badge", "sound"};
        // One entry in the outer list: the manager subscribes once, with the three styles in this
        // order.
        QCOMPARE(m_remote->subscriptions, QList<QStringList>{styles});
        QCOMPARE(manager.preferredStyles(), styles);
        QCOMPARE(manager.subscribeOptions().notificationStyles, styles);
        // Nothing has been reported yet: the settings dialog's first look finds nothing.
        QVERIFY(!manager.deviceToken());
        QVERIFY(!manager.apid());
    }

    void eachTokenIsKeptAndPutToThePushServiceWithTheProductionPair()
    {
        NotificationsManager& manager = startOnIos();
        reportToken(manager, kToken);
        QCOMPARE(manager.deviceToken(), std::optional<QString>(kToken));
        QCOMPARE(m_server->requests().size(), 1);
        const testsupport::ReceivedRequest& put = m_server->requests().first();
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.path, QStringLiteral("/api/device_tokens/") + kToken);
        // The token travels in the path and the key pair in the Authorization header, so the body
        // has nothing to carry.
        QVERIFY(put.body.isEmpty());
        QCOMPARE(put.header("Authorization"),
                 basicCredentials(NotificationsManager::UA_PROD_KEY(),
                                  NotificationsManager::UA_PROD_SECRET()));

        // A second token event: a second PUT, with the new token.
        const QString second = QStringLiteral("ABCDEF0123456789");
        // No route is set for this token, as the test looks at the request and not at its reply.
        // Upper-case digits are accepted and keep their case in the path.
        reportToken(manager, second);
        QCOMPARE(manager.deviceToken(), std::optional<QString>(second));
        QCOMPARE(m_server->requests().size(), 2);
        QCOMPARE(m_server->requests().last().path, QStringLiteral("/api/device_tokens/") + second);
    }

    void outOfProductionTheDevelopmentPairIsSent()
    {
        NotificationsManager& manager = startOnIos(false);
        reportToken(manager, kToken);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().header("Authorization"),
                 basicCredentials(NotificationsManager::UA_DEV_KEY(),
                                  NotificationsManager::UA_DEV_SECRET()));
    }

    void aReplyOfAnyKindChangesNothing_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::newRow("error status") << CannedReply::statusOnly(500);
        QTest::newRow("redirect elsewhere") << CannedReply::redirect("https://127.0.0.2:1/steal");
        QTest::newRow("closed") << CannedReply::close();
    }

    void aReplyOfAnyKindChangesNothing()
    {
        QFETCH(CannedReply, reply);
        m_server->route(QStringLiteral("/api/device_tokens/") + kToken, reply);
        NotificationsManager& manager = startOnIos();
        reportToken(manager, kToken);
        QCOMPARE(manager.deviceToken(), std::optional<QString>(kToken));
        // At least one, not exactly one, because a dropped connection can lead to the request
        // being sent again.
        QVERIFY(m_server->requests().size() >= 1);
        for (const testsupport::ReceivedRequest& request : m_server->requests()) {
            QCOMPARE(request.path, QStringLiteral("/api/device_tokens/") + kToken);
        }
        QVERIFY(!shownAlert());
        // Routes outlast a test, and clearRequests in init does not bring this one back.
        m_server->route(QStringLiteral("/api/device_tokens/") + kToken, CannedReply::text("{}"));
    }

    void onlyATokenOfHexadecimalDigitsGoesIntoThePath_data()
    {
        QTest::addColumn<QString>("token");
        // Each row breaks the rule in its own way. "abcdefg" fails by its last letter alone, and
        // "ab%2Fcd" would turn into a slash once decoded.
        QTest::newRow("a path") << "../../api/apps";
        QTest::newRow("a query") << "abcd?key=1";
        QTest::newRow("blanks") << "<abcd 1234>";
        QTest::newRow("escaped slash") << "ab%2Fcd";
        QTest::newRow("a letter past f") << "abcdefg";
        QTest::newRow("empty") << "";
    }

    void onlyATokenOfHexadecimalDigitsGoesIntoThePath()
    {
        QFETCH(QString, token);
        NotificationsManager& manager = startOnIos();
        // The end of the registration is still reported although nothing is sent, and the refused
        // token is kept unchanged as the device token.
        reportToken(manager, token);
        QCOMPARE(manager.deviceToken(), std::optional<QString>(token));
        QTest::qWait(100);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void theHostSettingNamesAHostAndNothingMore_data()
    {
        QTest::addColumn<QString>("host");
        // %1 becomes the test server's port, so these rows point at a server that is really
        // listening and a refusal cannot be mistaken for a missing one.
        QTest::newRow("a path after the host") << "127.0.0.1:%1/elsewhere";
        QTest::newRow("user info") << "user:pass@127.0.0.1:%1";
        QTest::newRow("a scheme") << "http://127.0.0.1:%1";
        QTest::newRow("none") << "";
    }

    void theHostSettingNamesAHostAndNothingMore()
    {
        QFETCH(QString, host);
        CountingNetworkAccess network;
        platform::net::NetworkAccess::setManager(&network);
        NotificationsManager& manager = startOnIos();
        // Changed after the manager was made: the host that counts is the one set when the token
        // arrives. The check for %1 avoids the warning QString::arg gives when there is nothing to
        // replace.
        usePushSettings(host.contains("%1") ? host.arg(m_server->port()) : host);
        reportToken(manager, kToken);
        QCOMPARE(network.requests, 0);
    }

    void aCertificateThatIsNotTrustedEndsTheRequestUnsent()
    {
        // This certificate is never passed to trust, unlike m_certificate, so the client has to
        // reject the second server.
        testsupport::TestCertificate stranger;
        QVERIFY2(stranger.isValid(), qPrintable(stranger.failure()));
        TestHttpServer impostor(stranger.serverConfiguration());
        NotificationsManager& manager = startOnIos();
        usePushSettings(QStringLiteral("127.0.0.1:%1").arg(impostor.port()));

        capturedMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        reportToken(manager, kToken);
        // Put back before the checks, because a failing check leaves the test at once and the
        // capturing handler would stay installed.
        qInstallMessageHandler(previous);

        // The handshake fails before any HTTP is written, so the server never sees the path or the
        // credentials.
        QCOMPARE(impostor.requests().size(), 0);
        // Nothing the app or Qt wrote about it names a key or a secret.
        for (const QString& message : std::as_const(capturedMessages)) {
            for (const QString& secret :
                 {NotificationsManager::UA_PROD_KEY(), NotificationsManager::UA_PROD_SECRET(),
                  NotificationsManager::UA_DEV_KEY(), NotificationsManager::UA_DEV_SECRET()}) {
                QVERIFY2(!message.contains(secret), qPrintable(message));
            }
        }
    }

    void aNotificationShowsItsAlertAsPlainText_data()
    {
        QTest::addColumn<QString>("aps");
        QTest::addColumn<QString>("alert");
        QTest::newRow("an alert with markup")
            << "{\n    alert = \"New <b>tutorials</b> & more\";\n    badge = 1;\n}"
            << "New <b>tutorials</b> & more";
        QTest::newRow("no alert line") << "{\n    badge = 1;\n    sound = default;\n}"
                                       << "";
        // The line is cut at " = ", which takes one of the five blanks after the equals sign. Four
        // blanks and the brace remain, and they are shown as the alert.
        QTest::newRow("a nested alert") << "{\n    alert =     {\n        body = \"Hi\";\n    };\n}"
                                        << "    {";
        QTest::newRow("not a payload at all") << "\x01\x02 garbage"
                                              << "";
    }

    void aNotificationShowsItsAlertAsPlainText()
    {
        QFETCH(QString, aps);
        QFETCH(QString, alert);
        startOnIos();
        emit m_remote->notification({{"aps", aps}, {"other", 1}});
        // Read straight after the signal, without a wait: the alert is expected to be up when emit
        // returns. A payload without an alert line still opens one, with empty text.
        QCOMPARE(shownAlert(), std::optional<QString>(alert));
        const auto labels = shell::AlertDialog::dialog()->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            // Only the label that carries the message matters. An empty alert is left out because
            // other blank labels would match it too.
            if (label->text() == alert && !alert.isEmpty()) {
                QCOMPARE(label->textFormat(), Qt::PlainText);
            }
        }
    }

    void aNotificationWithoutApsShowsNothing()
    {
        startOnIos();
        // The alert is looked for inside aps, so an entry of that name at the top level does not
        // open one.
        emit m_remote->notification({{"alert", "hello"}});
        QVERIFY(!shownAlert());
    }

    void parsePayloadReadsKeyValueLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Parsed>("parsed");

        QTest::newRow("a quoted alert") << "    alert = \"Hi\";" << Parsed{{"alert", "Hi"}};
        QTest::newRow("a number") << "    badge = 1;" << Parsed{{"badge", "1"}};
        // Splitting at " = " gives the key, then "a with its opening quote, then the rest. The
        // second piece without its quote is the value, and the rest is dropped.
        QTest::newRow("cut at a second separator")
            << "    alert = \"a = b\";" << Parsed{{"alert", "a"}};
        QTest::newRow("a nested entry's opening")
            << "    alert =     {" << Parsed{{"alert", "    {"}};
        // The separator includes its blanks, so this line has none and yields no entry.
        QTest::newRow("an equals sign without blanks") << "    alert=\"Hi\";" << Parsed{};
        QTest::newRow("a lone brace") << "{" << Parsed{};
        // Nesting is not tracked. alert is first read as the opening brace with its blanks, body
        // becomes Hi, and the inner alert then overwrites the first with Yo.
        QTest::newRow("nested lines are keys of their own, a later key wins")
            << "{\n    alert =     {\n        body = \"Hi\";\n        alert = \"Yo\";\n    };\n}"
            << Parsed{{"alert", "Yo"}, {"body", "Hi"}};
        QTest::newRow("a carriage return stays in the value, quotes go from the key")
            << "\"sound\" = default;\r\n"
            << Parsed{{"sound", "default\r"}};
        // Quotes and semicolons go from anywhere in the value, not just its ends, while the
        // trailing blank stays: ";a"b;c"; becomes abc and a blank. The key loses its leading
        // blank.
        QTest::newRow("no double quote or semicolon is left in a value")
            << " k = \";a\"b;c\"; " << Parsed{{"k", "abc "}};
    }

    void parsePayloadReadsKeyValueLines()
    {
        QFETCH(QString, text);
        QFETCH(Parsed, parsed);
        // Called on the class, so no manager or device is needed. The hashes compare by content,
        // whatever the order of their entries.
        QCOMPARE(NotificationsManager::parsePayload(text), parsed);
    }
};

QTEST_MAIN(tst_PushRegistration)
#include "tst_PushRegistration.moc"
