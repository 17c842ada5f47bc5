/*
 * Follows calls through the extension layer: a registry makes a context for an extension id, the
 * context passes a call name and arguments to its native side, and status events come back later
 * through the event loop. The first tests fill a registry of their own with FakeNativeExtension.
 * The later ones mostly take the desktop registry from DeviceServices and catch opened links,
 * copied texts and notices in m_recorded. Those actions can be checked right after a call, while
 * statuses have to be waited for.
 */
#include "DeviceFakes.h"

#include "platform/device/DesktopShareIntent.h"
#include "platform/device/DesktopSocialSharing.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ExtensionContext.h"
#include "platform/device/ExtensionRegistry.h"
#include "platform/device/ShareLinks.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace platform::device;
using device_fakes::FakeNativeExtension;
using device_fakes::RecordedActions;

namespace {

const QString kFeedbackId = "com.quillomere.ane.apptentive";
const QString kWhatsAppId = "com.quillomere.ane.whatsappshare";
const QString kSocialId = "com.quillomere.ane.social";
const QString kShareIntentId = "com.quillomere.ane.shareintent";
const QString kPushId = "com.quillomere.ane.gcm";

QString queryValue(const QUrl& url, const QString& key)
{
    // Full decoding lets the result be compared with the original text. QUrlQuery does not read
    // "+" as a space, so a link that wrote spaces as "+" would fail the comparison.
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

QStringList statuses(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& event : spy) {
        // Joins the two arguments of a status signal, so one event reads like "mail/finished" and
        // a whole sequence can be compared at once.
        list << event.at(0).toString() + "/" + event.at(1).toString();
    }
    return list;
}

} // namespace

class tst_Extensions final : public QObject {
    Q_OBJECT

private:
    RecordedActions m_recorded;

private slots:
    void init()
    {
        // The record is renewed before its actions are installed, so each test starts with empty
        // lists and with opening links set to its default result. With these actions in place, a
        // share call is recorded instead of reaching the real browser or clipboard.
        m_recorded = RecordedActions();
        DeviceServices::setDesktopActions(m_recorded.actions());
    }

    void cleanup() { DeviceServices::reset(); }

    void callReachesTheNativeSideAndItsStatusComesBack()
    {
        ExtensionRegistry registry;
        // Filled in by the factory when createContext() runs. Ownership leaves through the
        // returned pointer, so this is just a view of the native side for setting answers and
        // sending statuses.
        FakeNativeExtension* side = nullptr;
        registry.registerNativeSide(kFeedbackId, [&side] {
            auto made = std::make_unique<FakeNativeExtension>();
            side = made.get();
            return made;
        });
        QVERIFY(registry.isSupported(kFeedbackId));

        std::unique_ptr<ExtensionContext> context = registry.createContext(kFeedbackId);
        QVERIFY(context->isSupported());
        QCOMPARE(context->extensionId(), kFeedbackId);
        QVERIFY(side != nullptr);
        side->answer = QStringLiteral("started");

        const QVariant answer = context->call("apptentiveInit", QString("abc"), "1234");
        QCOMPARE(answer.toString(), "started");
        QCOMPARE(side->calls.size(), 1);
        QCOMPARE(side->calls[0].name, "apptentiveInit");
        // One argument was passed as a QString and the other as a literal; both must arrive as
        // equal text and in call order.
        QCOMPARE(side->calls[0].arguments, (QVariantList{"abc", "1234"}));

        context->call("init", QString("sender"), QString("key"), false);
        // The type itself is checked because a bool turned into text on the way would still look
        // plausible to a loose comparison.
        QCOMPARE(side->calls[1].arguments.value(2).typeId(), QMetaType::Bool);

        QSignalSpy status(context.get(), &ExtensionContext::status);
        side->sendStatus("init", "ok: started");
        QCOMPARE(status.count(), 0); // arrives as an event, not inside the native call
        // Runs the event loop until the status arrives or the time limit passes.
        QTRY_COMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(0).toString(), "init");
        QCOMPARE(status.at(0).at(1).toString(), "ok: started");
    }

    void eachContextHasItsOwnNativeSide()
    {
        ExtensionRegistry registry;
        int made = 0;
        registry.registerNativeSide(kSocialId, [&made] {
            // Counts the runs of the factory: two contexts for the same id must give 2, so no
            // native side is shared between them.
            ++made;
            return std::make_unique<FakeNativeExtension>();
        });
        auto first = registry.createContext(kSocialId);
        auto second = registry.createContext(kSocialId);
        QCOMPARE(made, 2);
        QVERIFY(first->isSupported() && second->isSupported());
    }

    void extensionWithoutNativeSideIsUnsupported()
    {
        ExtensionRegistry registry;
        QVERIFY(!registry.isSupported(kPushId));
        auto context = registry.createContext(kPushId);
        // An id without a native side still yields a context, so callers can use it without a null
        // check. It reports itself unsupported and answers calls with an invalid QVariant.
        QVERIFY(context != nullptr);
        QVERIFY(!context->isSupported());
        QVERIFY(!context->call("init", QString("1"), QString("2")).isValid());

        registry.registerNativeSide(kPushId,
                                    [] { return std::make_unique<FakeNativeExtension>(); });
        QVERIFY(registry.isSupported(kPushId));
        // Support follows the registration at the time of asking: false before it, true after it,
        // and false again once it is withdrawn.
        registry.unregisterNativeSide(kPushId);
        QVERIFY(!registry.isSupported(kPushId));
    }

    void desktopSupportsOnlyTheSharingExtensions_data()
    {
        QTest::addColumn<QString>("extensionId");
        QTest::addColumn<bool>("supported");
        QTest::newRow("feedback") << kFeedbackId << false;
        QTest::newRow("share sheet") << kWhatsAppId << false;
        QTest::newRow("social") << kSocialId << true;
        QTest::newRow("share intent") << kShareIntentId << true;
        QTest::newRow("push") << kPushId << false;
    }

    void desktopSupportsOnlyTheSharingExtensions()
    {
        QFETCH(QString, extensionId);
        QFETCH(bool, supported);
        QCOMPARE(DeviceServices::extensions().isSupported(extensionId), supported);
        // The registry and a context made from it must agree, for unsupported ids as well.
        QCOMPARE(DeviceServices::extensions().createContext(extensionId)->isSupported(), supported);
    }

    void mailLinkDecodesBackToSubjectAndBody_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "Drawing a cat"
                               << "http://example.com/tutorials/1/cat?share=true";
        // These values contain the characters that structure a link. Left raw, "&" would start a
        // new parameter and "#" would cut off the rest as a fragment.
        QTest::newRow("delimiters") << "Cats & dogs? #1"
                                    << "a=b&c=d?e#f";
        // "+" and "%" are the risky ones here, as both have a meaning of their own in encoded
        // links.
        QTest::newRow("accents and plus") << "Été à la mer"
                                          << "1 + 1 = 2, 100% é";
        // The two kinds of line end must come back as they were given, without being converted
        // into each other.
        QTest::newRow("lines") << "Two\nlines"
                               << "first\r\nsecond";
        QTest::newRow("empty") << ""
                               << "";
    }

    void mailLinkDecodesBackToSubjectAndBody()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        auto context = DeviceServices::extensions().createContext(kSocialId);
        QSignalSpy status(context.get(), &ExtensionContext::status);

        QVERIFY(context->call(DesktopSocialSharing::CALL_MAIL, subject, body).toBool());

        // The link is opened during the call itself, so no waiting is needed here.
        QCOMPARE(m_recorded.opened.size(), 1);
        const QUrl url = m_recorded.opened.first();
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), "mailto");
        // Exactly subject and body: with the "delimiters" row, a raw "&" from the body
        // "a=b&c=d?e#f" would show up as a third item.
        QCOMPARE(QUrlQuery(url).queryItems().size(), 2);
        QCOMPARE(queryValue(url, "subject"), subject);
        QCOMPARE(queryValue(url, "body"), body);
        // Nothing of the values stays unencoded in the link itself.
        const QByteArray encoded = url.toEncoded();
        // The one "&" stands between subject and body, and the one "?" opens the query.
        QCOMPARE(encoded.count('&'), 1);
        QCOMPARE(encoded.count('?'), 1);
        QVERIFY(!encoded.contains('#'));

        // Both statuses arrive through the event loop, "presented" before "finished".
        QTRY_COMPARE(status.count(), 2);
        QCOMPARE(statuses(status), (QStringList{"mail/presented", "mail/finished"}));
    }

    void webShareLinksCarryTheText_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        // The columns after the call are the host, the query key that carries the text, and the
        // code that the status event reports.
        QTest::newRow("twitter") << DesktopSocialSharing::CALL_TWITTER << "twitter.com"
                                 << "text"
                                 << "twitter";
        QTest::newRow("facebook") << DesktopSocialSharing::CALL_FACEBOOK << "www.facebook.com"
                                  << "u"
                                  << "facebook";
    }

    void webShareLinksCarryTheText()
    {
        QFETCH(QString, call);
        QFETCH(QString, host);
        QFETCH(QString, key);
        QFETCH(QString, code);
        // The text is itself a link with "&", "?", "=" and "#". It must travel as one value; a raw
        // "#" would move "top é" into the fragment, which is why the fragment is checked to be
        // empty.
        const QString text = "http://example.com/tutorials/7/a&b?share=true#top é";
        auto context = DeviceServices::extensions().createContext(kSocialId);
        QSignalSpy status(context.get(), &ExtensionContext::status);

        context->call(call, text);

        QCOMPARE(m_recorded.opened.size(), 1);
        const QUrl url = m_recorded.opened.first();
        QCOMPARE(url.scheme(), "https");
        QCOMPARE(url.host(), host);
        QCOMPARE(queryValue(url, key), text);
        QVERIFY(url.fragment().isEmpty());
        // A web share reports one status, "finished", with no "presented" before it as mail and
        // message have.
        QTRY_COMPARE(status.count(), 1);
        QCOMPARE(statuses(status), QStringList{code + "/finished"});
    }

    void feedLinkCarriesAppIdAndLink()
    {
        // The shared link has a query of its own. Unencoded, its "&b=2" would become a parameter
        // of the outer link and the value would end at "a=1".
        const QUrl url = ShareLinks::facebookFeed("123456", "http://x.test/?a=1&b=2");
        QCOMPARE(queryValue(url, "app_id"), "123456");
        QCOMPARE(queryValue(url, "link"), "http://x.test/?a=1&b=2");
    }

    void messageIsCopiedToTheClipboardAndSaidSo()
    {
        auto context = DeviceServices::extensions().createContext(kSocialId);
        QSignalSpy status(context.get(), &ExtensionContext::status);
        context->call(DesktopSocialSharing::CALL_MESSAGE, QString("look: http://x.test/1"));

        // A message opens no link: the text goes to the clipboard and a notice tells the user so.
        QVERIFY(m_recorded.opened.isEmpty());
        QCOMPARE(m_recorded.copied, QStringList{"look: http://x.test/1"});
        QCOMPARE(m_recorded.notices, QStringList{DesktopSocialSharing::MESSAGE_COPIED});
        QTRY_COMPARE(status.count(), 2);
        QCOMPARE(statuses(status), (QStringList{"message/presented", "message/finished"}));
    }

    void mailWithoutMailProgramFallsBackToTheClipboard()
    {
        m_recorded.openSucceeds = false;
        // init() has already installed actions, so they are installed again after the flag is
        // changed. The test then does not depend on when the flag is read.
        DeviceServices::setDesktopActions(m_recorded.actions());
        auto context = DeviceServices::extensions().createContext(kSocialId);
        QSignalSpy status(context.get(), &ExtensionContext::status);
        context->call(DesktopSocialSharing::CALL_MAIL, QString("Title"), QString("the link"));

        // The attempt to open the mail link is recorded even though it fails. After that the body
        // alone is copied, without the title.
        QCOMPARE(m_recorded.opened.size(), 1);
        QCOMPARE(m_recorded.copied, QStringList{"the link"});
        QTRY_COMPARE(status.count(), 2);
        // The caller still gets "finished", so code waiting for the end of a mail share is not
        // left hanging.
        QCOMPARE(statuses(status).last(), "mail/finished");
    }

    void unknownOrShortCallsAreHarmless()
    {
        auto context = DeviceServices::extensions().createContext(kSocialId);
        QSignalSpy status(context.get(), &ExtensionContext::status);
        // A name this extension does not know gives an invalid QVariant, opens nothing and sends
        // no status.
        QVERIFY(!context->call("whatsAppShare", QString("x")).isValid());
        QVERIFY(m_recorded.opened.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(status.count(), 0);

        // Missing arguments count as empty texts.
        context->call(DesktopSocialSharing::CALL_MAIL);
        QCOMPARE(m_recorded.opened.size(), 1);
        QCOMPARE(queryValue(m_recorded.opened.first(), "subject"), QString());

        // A context gone before its status events arrive drops them.
        context.reset();
        // There is no check after this: the test passes if handling the leftover events does not
        // touch the destroyed context.
        QCoreApplication::processEvents();
    }

    void shareTextGoesToTheClipboard()
    {
        auto context = DeviceServices::extensions().createContext(kShareIntentId);
        // Unlike the calls on the social extension, this test looks at the return value and the
        // recorded actions and does not follow statuses.
        QVERIFY(context->call(DesktopShareIntent::CALL_SHARE_TEXT, QString("some text")).toBool());
        QCOMPARE(m_recorded.copied, QStringList{"some text"});
        QCOMPARE(m_recorded.notices, QStringList{DesktopShareIntent::MESSAGE_COPIED});
        QVERIFY(m_recorded.opened.isEmpty());
    }
};

QTEST_MAIN(tst_Extensions)
#include "tst_Extensions.moc"
