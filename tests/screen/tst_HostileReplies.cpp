// The app against a catalogue site whose every reply misbehaves in one way (hostile-server, a
// process of its own, so that the memory measured here is the app's alone). For each way: the
// app keeps running and its event loop keeps turning, its memory stays within the limit of
// the reply's kind, the failure path of the screen is taken with a message that says what
// happened, and no favourite changes but the one the user adds.

#include "HostileServer.h"
#include "ProcessMemory.h"
#include "ScreenFixture.h"

#include "app/Kyv_TutorialMobile.h"
#include "catalogue/TokenRequest.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ReplyDeadline.h"
#include "platform/net/ReplyLimits.h"
#include "platform/ui/ViewNavigator.h"
#include "player/TutorialEvent.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

using namespace screenfixture;
using player::TutorialView;
using testsupport::HostileServer;
using testsupport::ProcessMemory;

Q_DECLARE_METATYPE(HostileServer::Mode)

namespace {

constexpr qint64 MiB = 1024 * 1024;
// Beyond a reply's own limit: buffers, the decoders' work on what was let in, the heap's slack.
constexpr qint64 Slack = 48 * MiB;
// The longest the event loop may stand still while a reply misbehaves (a frozen app stands
// still for seconds; a loaded test machine now and then for some tens of milliseconds).
constexpr qint64 MaxStallMs = 250;
// Replies that never end fail at the request's own deadline, shortened here from the app's
// 30 s so that the rows of a reply of one byte a second do not wait that long; still far
// longer than the other replies take.
constexpr int ReplyDeadlineMs = 6000;
// A reply of one byte a second meets a deadline shorter still: it sends next to nothing in any
// time a test can wait, so only the wait would grow with a longer one.
constexpr int SlowDripDeadlineMs = 1500;

// Sets the deadline of the requests made from now on for a site that misbehaves as mode; returns
// it in milliseconds.
int setDeadlineFor(HostileServer::Mode mode)
{
    const int ms = mode == HostileServer::OneBytePerSecond ? SlowDripDeadlineMs : ReplyDeadlineMs;
    platform::net::ReplyDeadline::set(std::chrono::milliseconds(ms));
    return ms;
}

// Points of the large valid recording; TUTORIALS_HOSTILE_POINTS sets another number.
int largeRecordingPoints()
{
    return qEnvironmentVariableIsSet("TUTORIALS_HOSTILE_POINTS")
               ? qEnvironmentVariableIntValue("TUTORIALS_HOSTILE_POINTS")
               : 3600000;
}

// hostile-server as a child process.
class HostileServerProcess final {
public:
    ~HostileServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool start()
    {
        m_process.start(qEnvironmentVariable("TUTORIALS_BINARY_DIR") +
                            QStringLiteral("/tests/hostile/hostile-server"),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--points"),
                         QString::number(largeRecordingPoints())});
        if (!m_process.waitForStarted(10000)) {
            return false;
        }
        const QRegularExpression listening(QStringLiteral("^listening on (http://\\S+)$"));
        while (m_process.waitForReadyRead(10000) || m_process.canReadLine()) {
            while (m_process.canReadLine()) {
                const auto match =
                    listening.match(QString::fromUtf8(m_process.readLine()).trimmed());
                if (match.hasMatch()) {
                    m_origin = match.captured(1);
                    return true;
                }
            }
        }
        return false;
    }

    // The site root of a mode: its every address misbehaves that way.
    QString root(HostileServer::Mode mode) const
    {
        return m_origin + QLatin1Char('/') + HostileServer::modeName(mode);
    }

private:
    QProcess m_process;
    QString m_origin;
};

// How long the event loop stood still at most since start().
class StallWatch final {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_since.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// What the store holds of the favourites: the ids in order, and each copy as stored.
QString favouritesOnRecord()
{
    auto& manager = browse::FavoritesManager::getInstance();
    QStringList parts;
    for (const catalogue::OutputPtr& entry : *manager.favorites()) {
        const QString id = entry->video_id().value_or(QString());
        const auto copy = manager.loadTutorial(id);
        const QByteArray bytes =
            copy ? platform::amf3::Writer::encode(*copy).value() : QByteArray("none");
        parts << id + QLatin1Char(':') +
                     QString::fromLatin1(
                         QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class tst_HostileReplies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theTutorialScreenAndTheDeepLinkFailHonestly_data();
    void theTutorialScreenAndTheDeepLinkFailHonestly();
    void aThumbnailThatMisbehavesLeavesTheFavouriteTheDrawing_data();
    void aThumbnailThatMisbehavesLeavesTheFavouriteTheDrawing();
    void aLargeValidRecording();

private:
    void startApp(const QString& siteUrl);
    void seedFavourite();
    void checkBounds(qint64 peakFrom, qint64 limit);

    std::unique_ptr<HostileServerProcess> m_hostile;
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<testsupport::CatalogueServerProcess> m_healthy;
    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<shell::Kyv_TutorialMobile> m_app;
    StallWatch m_stalls;
};

void tst_HostileReplies::initTestCase()
{
    qRegisterMetaType<platform::ui::View*>();
    platform::net::ReplyDeadline::set(std::chrono::milliseconds(ReplyDeadlineMs));
    m_hostile = std::make_unique<HostileServerProcess>();
    QVERIFY2(m_hostile->start(), "hostile-server did not start");
    m_catalogue = std::make_unique<Catalogue>();
    m_healthy =
        std::make_unique<testsupport::CatalogueServerProcess>(m_catalogue->root(), apiKey());
    QVERIFY2(m_healthy->start(), qPrintable(m_healthy->failure()));
}

void tst_HostileReplies::cleanup()
{
    m_app.reset();
    m_state.reset();
    m_time.reset();
}

void tst_HostileReplies::startApp(const QString& siteUrl)
{
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_state = std::make_unique<AppState>(siteUrl);
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    m_app->show();
    m_app->applicationCompleteHandler();
    // The first screen settles (its own requests go to the same site) before the test's.
    QTest::qWait(100);
    m_state->analytics->entries.clear();
}

void tst_HostileReplies::seedFavourite()
{
    QJsonObject object = record("3999", "Kept", "recordings/3999.dra", "1");
    QVERIFY(browse::FavoritesManager::getInstance().addFavorite(
        catalogue::Output::fromJson(object),
        browse::TutorialCopy{recordingBytes(redAndBlue()), thumbnail()}));
}

void tst_HostileReplies::checkBounds(qint64 peakFrom, qint64 limit)
{
    const qint64 grown = ProcessMemory::peakResidentBytes() - peakFrom;
    qInfo("peak grew by %lld MiB; longest stall %lld ms", grown / MiB, m_stalls.longestMs());
    QVERIFY2(grown <= limit + Slack, qPrintable(QStringLiteral("the peak grew by %1 MiB, over %2")
                                                    .arg(grown / MiB)
                                                    .arg((limit + Slack) / MiB)));
    QVERIFY2(m_stalls.longestMs() <= MaxStallMs,
             qPrintable(
                 QStringLiteral("the event loop stood still for %1 ms").arg(m_stalls.longestMs())));
}

void tst_HostileReplies::theTutorialScreenAndTheDeepLinkFailHonestly_data()
{
    QTest::addColumn<HostileServer::Mode>("mode");
    QTest::addColumn<QString>("format");
    // What the reason of the failure says, as the error report carries it.
    QTest::addColumn<QString>("reason");
    const struct {
        HostileServer::Mode mode;
        const char* reason;
    } modes[] = {
        {HostileServer::Garbage, ""},
        {HostileServer::TruncatedJson, ""},
        {HostileServer::HugeWithLength, "announced"},
        {HostileServer::HugeWithoutLength, "limit"},
        {HostileServer::HugeChunked, "limit"},
        {HostileServer::OneBytePerSecond, "No reply within"},
        {HostileServer::ClosedMidReply, "the recording request failed"},
        {HostileServer::Status500, "Server replied 500"},
        {HostileServer::RedirectLoop, "Redirect loop"},
        {HostileServer::RedirectToFile, "\"file\""},
        {HostileServer::WrongJsonTypes, ""},
    };
    for (const auto& row : modes) {
        for (const char* format : {"dra", "txt"}) {
            QTest::addRow("%s %s", qPrintable(HostileServer::modeName(row.mode)), format)
                << row.mode << QString::fromLatin1(format) << QString::fromLatin1(row.reason);
        }
    }
}

void tst_HostileReplies::theTutorialScreenAndTheDeepLinkFailHonestly()
{
    QFETCH(HostileServer::Mode, mode);
    QFETCH(QString, format);
    QFETCH(QString, reason);
    const int deadlineMs = setDeadlineFor(mode);
    const QString site = m_hostile->root(mode);
    startApp(site);
    seedFavourite();
    const QString favouritesBefore = favouritesOnRecord();
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    QSignalSpy tokens(&m_app->getTokenService(), &catalogue::TokenRequest::tokenReceived);
    QSignalSpy tokenFaults(&m_app->getTokenService(), &catalogue::TokenRequest::tokenFault);

    const qint64 peakFrom = ProcessMemory::residentBytes();
    ProcessMemory::resetPeak();
    m_stalls.start();

    // A deep link, whose token and details requests meet the site (the token only when the
    // catalogue screen below holds none yet); and a tutorial whose recording and thumbnail come
    // from it.
    const bool tokenHeld = shell::Config::getInstance().apiToken().has_value();
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://4001")});
    QJsonObject object = record("4001", "Hostile", QString(), "1");
    object.insert("xml_file", format == "dra" ? QStringLiteral("/recordings/4001.dra")
                                              : site + QStringLiteral("/recordings/4001.txt"));
    object.insert("image_path", site + QStringLiteral("/thumbnails/4001.png"));
    auto* view = new TutorialView;
    QSignalSpy handedOver(view, &TutorialView::recordingHandedOver);
    QSignalSpy failed(view, &TutorialView::loadFailed);
    // What the user is told as the load fails (the catalogue screen below has a say later).
    QString told;
    connect(view, &TutorialView::loadFailed, view, [&] { told = m_state->alertMessage(); });
    m_app->mainNav()->pushView(
        view, QVariantMap{{TutorialView::TUTORIAL_OBJ,
                           QVariant::fromValue(catalogue::Output::fromJson(object))}});

    const auto deepLinkDone = [&] {
        const bool tokenDone =
            tokenHeld || tokens.count() + tokenFaults.count() > 0 ||
            std::any_of(m_state->analytics->entries.cbegin(), m_state->analytics->entries.cend(),
                        [](const auto& entry) {
                            return entry.kind == "error" &&
                                   entry.params.value("message").toString().contains("token reply");
                        });
        return tokenDone && m_app->getTutorialDetailsService().pendingCount() == 0;
    };
    QVERIFY(runUntil(
        *m_time, [&] { return (failed.count() + handedOver.count() > 0) && deepLinkDone(); },
        deadlineMs + 10000));

    // The tutorial screen: nothing plays, the user is told, the busy indicator is gone.
    QCOMPARE(handedOver.count(), 0);
    QCOMPARE(told, TutorialView::COULD_NOT_LOAD_MESSAGE);
    QVERIFY(!view->busyIndicatorVisible());
    const QString detail = failed.at(0).at(0).toString();
    QVERIFY2(detail.contains(reason), qPrintable(detail));
    // The deep link, given no token or no tutorial, is dropped: no second tutorial screen.
    m_time->advance(500);
    QCoreApplication::processEvents();
    QCOMPARE(pushed.count(), 0);
    QCOMPARE(m_app->mainNav()->activeView(), view);

    checkBounds(peakFrom, platform::net::ReplyLimits::RECORDING);
    QCOMPARE(favouritesOnRecord(), favouritesBefore);
}

void tst_HostileReplies::aThumbnailThatMisbehavesLeavesTheFavouriteTheDrawing_data()
{
    QTest::addColumn<HostileServer::Mode>("mode");
    for (int mode = HostileServer::Garbage; mode <= HostileServer::WrongJsonTypes; ++mode) {
        QTest::newRow(qPrintable(HostileServer::modeName(HostileServer::Mode(mode))))
            << HostileServer::Mode(mode);
    }
}

void tst_HostileReplies::aThumbnailThatMisbehavesLeavesTheFavouriteTheDrawing()
{
    QFETCH(HostileServer::Mode, mode);
    const int deadlineMs = setDeadlineFor(mode);
    startApp(m_healthy->origin());
    seedFavourite();
    const QString kept = favouritesOnRecord();
    auto& manager = browse::FavoritesManager::getInstance();

    const qint64 peakFrom = ProcessMemory::residentBytes();
    ProcessMemory::resetPeak();
    m_stalls.start();

    // The recording is sound; only its thumbnail comes from the hostile site.
    QJsonObject object = record("2002", "Thumbnail", QString(), "1");
    object.insert("xml_file", m_healthy->origin() + QStringLiteral("/recordings/2002.txt"));
    object.insert("image_path", m_hostile->root(mode) + QStringLiteral("/thumbnails/2002.png"));
    auto* view = new TutorialView;
    connect(
        view, &TutorialView::recordingHandedOver, view, [view] { view->onFavorite(); },
        Qt::SingleShotConnection);
    m_app->mainNav()->pushView(
        view, QVariantMap{{TutorialView::TUTORIAL_OBJ,
                           QVariant::fromValue(catalogue::Output::fromJson(object))}});

    QVERIFY(runUntil(
        *m_time, [&] { return manager.loadTutorial("2002").has_value(); }, deadlineMs + 10000));
    QVERIFY(view->isFavorited());
    QVERIFY(!view->saveObj().has_value());
    const auto copy = manager.loadTutorial("2002");
    QVERIFY(browse::FavoritesManager::isThumbnailFromCanvas(*copy));
    QVERIFY(browse::FavoritesManager::thumbnailImage(*copy).has_value());
    QCOMPARE((*copy)["str"].toString(), QString::fromLatin1(textRecording(redAndBlue())));
    QVERIFY(m_state->alertMessage() != TutorialView::COULD_NOT_LOAD_MESSAGE);

    checkBounds(peakFrom, platform::net::ReplyLimits::IMAGE);
    QVERIFY(favouritesOnRecord().startsWith(kept + QLatin1Char(' ')));
}

void tst_HostileReplies::aLargeValidRecording()
{
    // A valid "dra" reply of 3.6 million points (29 MB of reply text). Its decoding is bounded by
    // the recording readers' own limits; until they are in place this takes gigabytes, so it runs
    // only when asked for.
    if (!qEnvironmentVariableIsSet("TUTORIALS_HOSTILE_LARGE_RECORDING")) {
        QSKIP("set TUTORIALS_HOSTILE_LARGE_RECORDING=1 once the readers limit a recording's size");
    }
    // A sound reply, only large: the app's own deadline.
    platform::net::ReplyDeadline::set(platform::net::ReplyDeadline::DEFAULT);
    const QString site = m_hostile->root(HostileServer::LargeRecording);
    startApp(site);
    seedFavourite();
    const QString favouritesBefore = favouritesOnRecord();
    const qint64 peakFrom = ProcessMemory::residentBytes();
    ProcessMemory::resetPeak();
    m_stalls.start();

    QJsonObject object = record("4002", "Large", "/recordings/4002.dra", "1");
    object.insert("image_path", site + QStringLiteral("/thumbnails/4002.png"));
    auto* view = new TutorialView;
    QSignalSpy handedOver(view, &TutorialView::recordingHandedOver);
    QSignalSpy failed(view, &TutorialView::loadFailed);
    m_app->mainNav()->pushView(
        view, QVariantMap{{TutorialView::TUTORIAL_OBJ,
                           QVariant::fromValue(catalogue::Output::fromJson(object))}});
    QVERIFY(runUntil(
        *m_time, [&] { return failed.count() + handedOver.count() > 0; }, 120000));
    // Either it plays, or it is refused with the screen's message; both within bounds.
    if (failed.count() > 0) {
        QCOMPARE(m_state->alertMessage(), TutorialView::COULD_NOT_LOAD_MESSAGE);
    }
    QVERIFY(runUntil(
        *m_time, [&] { return !view->busyIndicatorVisible(); }, 120000));
    // Under 40 bytes a point for the records, beside the reply itself.
    checkBounds(peakFrom, platform::net::ReplyLimits::RECORDING + largeRecordingPoints() * 40LL);
    QCOMPARE(favouritesOnRecord(), favouritesBefore);
}

QTEST_MAIN(tst_HostileReplies)
#include "tst_HostileReplies.moc"
