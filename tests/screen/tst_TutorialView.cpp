/*
 * Runs the tutorial screen inside the whole application, from a pushed record or a deep link
 * through download, first drawing and playback to favourites, sharing and the next-tutorial
 * previews. One catalogue server process is shared by the tests, while each test gets its own
 * virtual clock, application state and app, built in that order and taken down in reverse. The
 * player's timers follow the virtual clock but network replies come in real time, so waits combine
 * runUntil and advance with QTest::qWait. A test that stops the shared server has to start it
 * again before it ends.
 */
#include "RecordingBuilder.h"
#include "ScreenFixture.h"
#include "TestHttpServer.h"

#include "app/Kyv_TutorialMobile.h"
#include "browse/SearchView.h"
#include "browse/SideMenuView.h"
#include "device/ShareDialog.h"
#include "player/FingerHintPictures.h"
#include "player/HintAnimation.h"
#include "player/ListLib.h"
#include "player/PlayListEvent.h"
#include "player/Seg.h"
#include "player/TutorialEvent.h"
#include "player/TutorialPreviewImage.h"
#include "player/TutorialWidget.h"

#include "platform/amf3/Reader.h"
#include "platform/ui/BusyIndicator.h"
#include "platform/ui/ViewNavigator.h"
#include "shell/Events.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

using namespace screenfixture;

namespace {

// The token and details calls of a request log, as "path method".
QStringList deepLinkCalls(const QList<QJsonObject>& log)
{
    // Recordings, thumbnails and other catalogue calls are dropped, because they fall between
    // these calls in no fixed order; what is left keeps the order of the log and can be compared
    // as a whole.
    QStringList calls;
    for (const QJsonObject& entry : log) {
        const QString path = entry.value("path").toString();
        const QString method = entry.value("params").toObject().value("method").toString();
        if (path == "/token.php") {
            calls << path;
        } else if (path == "/api.php" && method == "drawings.getTutorialDetails") {
            calls << path + " " + method;
        }
    }
    return calls;
}

} // namespace
using player::Tutorial;
using player::TutorialView;

class tst_TutorialView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deepLinkOpensPlaysAndOffersNextTutorials_data();
    void deepLinkOpensPlaysAndOffersNextTutorials();
    void deepLinkAsksForATokenOnlyWhenNoneIsHeld();
    void aDeepLinkWhoseTokenReplyHasNoTokenOpensNothing();
    void aDeepLinkRefusedForItsTokenAsksOnceWithANewOne();
    void aSiteThatRefusesEveryTokenOpensTheDeepLinkOnce();
    void failedLoadsTellTheUserAndStopBeingBusy_data();
    void failedLoadsTellTheUserAndStopBeingBusy();
    void favouriteIsStoredAndReplaysOffline_data();
    void favouriteIsStoredAndReplaysOffline();
    void offlineFavouriteToggleChangesNothing();
    void favouriteAddedBeforeTheRecordingGetsItsCopyLater();
    void aRecordingWithoutTheDottedEndingPlaysButStoresNoCopy();
    void aFavouriteAddedAsTheRecordingArrivesWaitsForTheThumbnail();
    void aFavouriteWhoseThumbnailFailsTakesTheFinishedDrawing();
    void aRealThumbnailReplacesOneMadeFromTheDrawing();
    void turningAFavouriteOffAndOnFromItsCopyKeepsItsThumbnail();
    void aFavouriteWithoutItsCopy_data();
    void aFavouriteWithoutItsCopy();
    void builtInOfflineTutorialsOpenWithoutAServer();
    void theRunScriptsSampleTutorialPlays();
    void shareUsesTheDialogOrTheShareIntent();
    void firstRunHintsShowOnce();
    void playAndBackLogTheirAnalyticsAndReturnTheMode();
    void aCoveredScreenIgnoresLateReplies();
    void controlsToggle();
    void busyIndicatorFollowsThePlayer_data();
    void busyIndicatorFollowsThePlayer();
    void hooksNothingInTheAppReaches();
    void nextTutorialsAreRebuiltAtEachEndAndClosedByATap();
    void aNextTutorialsReplyThatIsNoObjectEmptiesTheList();
    void aSecondEndDoesNotPutOffThePreviews();
    void aTextTutorialAfterACompressedOneKeepsItsDelay();
    void hintPicturesAreCurrent();
    void favouritesAreMatchedByVideoIdAndTheFirstIsRemoved();
    void theFavouriteButtonWithoutAListChangesNothing();
    void aFailedNextTutorialRequestKeepsTheList();
    void aNextTutorialTapShowsTheBusyIndicatorAndKeepsThePlayLogged();
    void aRecordingOfAnotherKindIsReportedAndNotPlayed();
    void theSavedPathUsesTheStoredBrushListAndAsksForNothing();
    void theRecordingRequestNamesItsPath_data();
    void theRecordingRequestNamesItsPath();
    void dimmingCoversTheSpeechBalloons_data();
    void dimmingCoversTheSpeechBalloons();
    void enteringTheDisplayWaitsForTheScreen_data();
    void enteringTheDisplayWaitsForTheScreen();

private:
    TutorialView* openThroughDeepLink(const QString& videoId);
    // Returns as soon as the view is pushed, before its recording has arrived. Tests that need the
    // drawing go on to waitForFirstRender.
    TutorialView* push(const catalogue::OutputPtr& record, bool fromFavorites = false);
    bool waitForFirstRender(TutorialView* view);
    catalogue::OutputPtr recordFromServer(const QString& videoId);
    // A tutorial of the long recording, with a thumbnail that loads or one that does not.
    catalogue::OutputPtr longRecord(bool thumbnailLoads);
    // Adds the favourite from inside the hand-over, before the thumbnail is even asked for.
    void favouriteAtTheHandOver(TutorialView* view);
    // The server logs a request after it has answered: wait for late lines, then forget them.
    void settleServerLog();
    bool waitForDeepLinkCalls(int count);

    // Declared before the server, which serves files from its root, so that it is destroyed after
    // it.
    std::unique_ptr<Catalogue> m_catalogue;
    std::unique_ptr<testsupport::CatalogueServerProcess> m_server;
    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<shell::Kyv_TutorialMobile> m_app;
};

void tst_TutorialView::initTestCase()
{
    m_catalogue = std::make_unique<Catalogue>();
    // Started once for all tests. init waits for two catalogue loads from it, so a test that left
    // it stopped would make the next one fail there.
    m_server = std::make_unique<testsupport::CatalogueServerProcess>(m_catalogue->root(), apiKey());
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_TutorialView::init()
{
    // The clock is made first and dropped last, so it covers the whole life of the app and its
    // timers.
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_state = std::make_unique<AppState>(m_server->origin());
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    // Without transitions a pushed view can be used at once, and tests read activeView() straight
    // after the push.
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    m_app->show();
    m_app->applicationCompleteHandler();
    // The catalogue's first load runs once the app is complete; the tests start after it, with
    // no token held.
    QVERIFY(runUntil(*m_time, [&] {
        return m_app->searchView()->tutorials() && m_app->sideMenuView()->categories();
    }));
    shell::Config::getInstance().setApiToken(std::nullopt);
    settleServerLog();
}

void tst_TutorialView::cleanup()
{
    // The app goes before the state and the clock it runs on.
    m_app.reset();
    m_state.reset();
    m_time.reset();
}

// One line left over would upset the tests that expect an empty log or read its first entry.
void tst_TutorialView::settleServerLog()
{
    QTest::qWait(80);
    m_server->clearLog();
}

bool tst_TutorialView::waitForDeepLinkCalls(int count)
{
    // At least count, not exactly: a surplus call must not end in a timeout but show up when the
    // caller compares the whole list.
    return runUntil(*m_time, [&] { return deepLinkCalls(m_server->requestLog()).size() >= count; });
}

// Gives null when no tutorial screen is pushed in time, so callers check the result before using
// it.
TutorialView* tst_TutorialView::openThroughDeepLink(const QString& videoId)
{
    // The spy is connected before the link is handed over, so a push made during that call is
    // counted too.
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://") + videoId});
    if (!runUntil(*m_time, [&] { return pushed.count() == 1; })) {
        return nullptr;
    }
    return qobject_cast<TutorialView*>(m_app->mainNav()->activeView());
}

TutorialView* tst_TutorialView::push(const catalogue::OutputPtr& record, bool fromFavorites)
{
    auto* view = new TutorialView;
    QVariantMap data{{TutorialView::TUTORIAL_OBJ, QVariant::fromValue(record)}};
    // For an ordinary visit the key is left out rather than set to false, so the screen is also
    // tested with data that does not have it.
    if (fromFavorites) {
        data.insert(TutorialView::IS_SHOWING_FAVORITES, true);
    }
    m_app->mainNav()->pushView(view, data);
    return view;
}

bool tst_TutorialView::waitForFirstRender(TutorialView* view)
{
    // The conditions rule out different early states: no player on a covered screen, no recording
    // handed over, a drawing still under way, a busy screen and a recording without length. After
    // onTutorialSelected the busy indicator comes on at once, which keeps the previous drawing
    // from being taken for the new one.
    return runUntil(*m_time, [&] {
        return view->tutorial() && view->tutorialLoaded() && !view->tutorial()->isDrawingAtOnce() &&
               !view->busyIndicatorVisible() && view->tutorial()->getEndTime() > 0;
    });
}

catalogue::OutputPtr tst_TutorialView::recordFromServer(const QString& videoId)
{
    const QString site = m_server->origin();
    // Odd ids are compressed recordings and even ids are text, so a test picks its format with the
    // id. An id outside this table gets an address that names no file.
    static const QHash<QString, QString> files{{"2001", "recordings/2001.dra"},
                                               {"2002", "recordings/2002.txt"},
                                               {"2003", "recordings/2003.dra"},
                                               {"2004", "recordings/2004.txt"}};
    QJsonObject object = record(videoId, QStringLiteral("Tutorial ") + videoId, QString(), "1");
    // The address is absolute because the app puts the site root directly before a relative one,
    // with no slash between; the path test further down spells this out.
    object.insert("xml_file", site + "/" + files.value(videoId));
    object.insert("image_path", site + "/thumbnails/" + videoId + ".png");
    return catalogue::Output::fromJson(object);
}

catalogue::OutputPtr tst_TutorialView::longRecord(bool thumbnailLoads)
{
    // Both variants share the id 2010, so a second visit with the other thumbnail finds the same
    // favourite and the same stored copy.
    QJsonObject object = record("2010", "Long Lines", QString(), "1");
    object.insert("xml_file", m_server->origin() + "/recordings/long.dra");
    object.insert("image_path", m_server->origin() + (thumbnailLoads ? "/thumbnails/2001.png"
                                                                     : "/thumbnails/none.png"));
    return catalogue::Output::fromJson(object);
}

void tst_TutorialView::favouriteAtTheHandOver(TutorialView* view)
{
    // Single shot, because onFavorite is a toggle: a second hand-over on this screen would take
    // the favourite off again.
    connect(
        view, &TutorialView::recordingHandedOver, view,
        [view] {
            // An empty saveObj shows that the screen has nothing ready to store yet, which is the
            // moment the callers want to test.
            QVERIFY(!view->saveObj().has_value());
            view->onFavorite();
        },
        Qt::SingleShotConnection);
}

void tst_TutorialView::deepLinkOpensPlaysAndOffersNextTutorials_data()
{
    // The type decides which side of the screen holds the recording: a "dra" fills
    // currentByteArray, a "txt" fills currentStr.
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<QString>("fileType");
    QTest::newRow("compressed") << "2001"
                                << "dra";
    QTest::newRow("text") << "2002"
                          << "txt";
}

void tst_TutorialView::deepLinkOpensPlaysAndOffersNextTutorials()
{
    QFETCH(QString, videoId);
    QFETCH(QString, fileType);

    TutorialView* view = openThroughDeepLink(videoId);
    QVERIFY(view);
    // The screen can be open before the server has written its log line, so the comparison has to
    // wait for both calls.
    QVERIFY(waitForDeepLinkCalls(2));
    QCOMPARE(deepLinkCalls(m_server->requestLog()),
             QStringList({"/token.php", "/api.php drawings.getTutorialDetails"}));
    // The log is copied once and kept: details points into this copy, and begin and end must come
    // from the same list.
    const QList<QJsonObject> opened = m_server->requestLog();
    const auto details = std::find_if(opened.begin(), opened.end(), [](const QJsonObject& r) {
        return r.value("path").toString() == "/api.php";
    });
    QCOMPARE(details->value("params").toObject().value("videoId").toString(), videoId);
    QCOMPARE(view->tutorialObj()->video_id(), std::optional<QString>(videoId));
    QCOMPARE(view->type(), TutorialView::MODE_VIEW);
    QCOMPARE(shell::Config::getInstance().currentTutorialId(), std::optional<QString>(videoId));
    QVERIFY(!m_app->logoImage()->isVisible());
    QVERIFY(!m_app->favImage()->isVisible());
    QVERIFY(platform::device::Runtime::instance().isFullScreen());
    QCOMPARE(platform::device::Runtime::instance().aspectRatio(),
             platform::device::Runtime::AspectRatio::Landscape);

    // Rendered at once, waiting at its first step.
    QVERIFY(waitForFirstRender(view));
    Tutorial& tutorial = *view->tutorial();
    // -1 is the place before the first point, so nothing has been played although the drawing is
    // already complete.
    QCOMPARE(tutorial.getCurPoint(), -1);
    QVERIFY(tutorial.btnPlayVisible());
    const QImage first = tutorial.renderCanvas();
    // The red and the blue stroke are both there before playback starts, which proves that the
    // whole recording was drawn and not just its beginning.
    QVERIFY(near(first.pixel(110, 20), qRgb(0xff, 0, 0)));
    QVERIFY(near(first.pixel(110, 150), qRgb(0, 0, 0xff)));
    if (fileType == "dra") {
        QCOMPARE(tutorial.defaultTimerDelay, Tutorial::MIN_ESSENTIAL_TIMER_DELLAY);
        QVERIFY(!view->currentByteArray().isEmpty());
    } else {
        QVERIFY(view->currentStr().startsWith("data="));
    }
    // The text parse writes its progress into the player's loading panel, centred and never
    // shown; a compressed recording writes none.
    QCOMPARE(tutorial.baseLoadering().txtLoading(),
             fileType == "txt" ? QStringLiteral("100%") : QString());
    QVERIFY(!tutorial.baseLoadering().isShown());
    if (fileType == "txt") {
        // Centred means half of the space left over: a base width of 960 and a panel width of 200
        // would give x = 380.
        QCOMPARE(tutorial.baseLoadering().x(),
                 (tutorial.rootBaseWidth - player::BaseLoadering::WIDTH) / 2);
        QCOMPARE(tutorial.baseLoadering().y(),
                 (tutorial.rootBaseHeight - player::BaseLoadering::HEIGHT) / 2);
    }

    // Play the first step: the next-tutorial list is asked for, with the token held.
    QVERIFY(playToEnd(*m_time, tutorial, [&] {
        QVERIFY(runUntil(*m_time, [&] { return view->nextTutorials().has_value(); }));
    }));
    const auto isPlaylistRequest = [](const QJsonObject& r) {
        return r.value("params").toObject().value("method").toString() ==
               "drawings.getTutorialsByCategory";
    };
    QVERIFY(runUntil(*m_time, [&] {
        const QList<QJsonObject> log = m_server->requestLog();
        return std::any_of(log.begin(), log.end(), isPlaylistRequest);
    }));
    // Another single copy of the log, taken after the request was seen, so that the search below
    // cannot miss it.
    const auto playlist = m_server->requestLog();
    const auto request = std::find_if(playlist.begin(), playlist.end(), [](const QJsonObject& r) {
        return r.value("params").toObject().value("method").toString() ==
               "drawings.getTutorialsByCategory";
    });
    QVERIFY(request != playlist.end());
    QCOMPARE(request->value("params").toObject().value("page").toString(), QString("1"));
    // The server's log masks the token. The check shows that one was sent, not which one.
    QCOMPARE(request->value("params").toObject().value("token").toString(), QString("***"));
    QVERIFY(!request->value("params").toObject().contains("cat_id"));
    QCOMPARE(view->nextTutorials()->size(), 9);

    // The previews: the first six of nine, three a row, shown 3000 ms after the end.
    QCOMPARE(view->previews().size(), 6);
    QCOMPARE(view->nextTutorialsFirstLine()->findChildren<player::TutorialPreviewImage*>().size(),
             3);
    QCOMPARE(view->nextTutorialsSecondLine()->findChildren<player::TutorialPreviewImage*>().size(),
             3);
    QVERIFY(!view->nextTutorialsGroup()->isVisible());
    // 3000 - 100 = 2900 ms after the end the group is still hidden; 200 ms more make 3100 and it
    // must be up. The margins on both sides pin the delay without depending on one exact tick.
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS - 100);
    QVERIFY(!view->nextTutorialsGroup()->isVisible());
    m_time->advance(200);
    QVERIFY(view->nextTutorialsGroup()->isVisible());

    // A tap on the third preview plays that tutorial on the same screen.
    player::TutorialPreviewImage* third = view->previews().at(2);
    QCOMPARE(third->tutorialObject()->video_id(), std::optional<QString>("2003"));
    QTest::mouseClick(third->tutorialImage(), Qt::LeftButton);
    QVERIFY(!view->nextTutorialsGroup()->isVisible());
    // The same view object stays active: choosing a preview reloads the screen instead of pushing
    // another one.
    QCOMPARE(m_app->mainNav()->activeView(), view);
    QCOMPARE(view->tutorialObj()->video_id(), std::optional<QString>("2003"));
    QVERIFY(waitForFirstRender(view));
    const QImage next = view->tutorial()->renderCanvas();
    QVERIFY(near(next.pixel(145, 95), qRgb(0, 0xaa, 0)));
    // The red stroke of the first tutorial must be gone, so the canvas was cleared and not drawn
    // over.
    QVERIFY(!near(next.pixel(110, 20), qRgb(0xff, 0, 0)));
    QCOMPARE(view->tutorial()->getCurPoint(), -1);
    // The delay of a downloaded compressed recording stays for what comes next.
    if (fileType == "dra") {
        QCOMPARE(view->tutorial()->defaultTimerDelay, Tutorial::MIN_ESSENTIAL_TIMER_DELLAY);
    }
}

void tst_TutorialView::deepLinkAsksForATokenOnlyWhenNoneIsHeld()
{
    // No id after the scheme: nothing is asked.
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://")});
    m_app->invokeHandler({});
    QTest::qWait(50);
    QCOMPARE(m_server->requestLog().size(), 0);

    // Text before the scheme does not matter; without a token: token, then details.
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("open com.quillomere.tutorials://2003")});
    QVERIFY(runUntil(*m_time, [&] { return pushed.count() == 1; }));
    QVERIFY(waitForDeepLinkCalls(2));
    QCOMPARE(deepLinkCalls(m_server->requestLog()),
             QStringList({"/token.php", "/api.php drawings.getTutorialDetails"}));
    // The first screen is allowed to finish loading so that its requests are over before the log
    // is cleared for the second link.
    QVERIFY(waitForFirstRender(qobject_cast<TutorialView*>(m_app->mainNav()->activeView())));
    settleServerLog();

    // With a token held only the details go out; a trailing "/" stays part of the id.
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://2003/")});
    // An unknown id gives an error record: the screen says the record names no recording.
    QVERIFY(runUntil(*m_time, [&] { return pushed.count() == 2; }));
    // The spy goes on counting from the first link, so 2 means one new push, while the log was
    // cleared and starts again at one call.
    QVERIFY(waitForDeepLinkCalls(1));
    QTest::qWait(50);
    const auto log = m_server->requestLog();
    QCOMPARE(deepLinkCalls(log), QStringList({"/api.php drawings.getTutorialDetails"}));
    QCOMPARE(log.first().value("params").toObject().value("videoId").toString(), QString("2003/"));
    // Only the start is compared, since the screen adds to this text what the record gave as its
    // recording.
    QVERIFY(m_state->alertMessage().startsWith(TutorialView::NO_XML_FILE_MESSAGE));
}

void tst_TutorialView::aDeepLinkWhoseTokenReplyHasNoTokenOpensNothing()
{
    // A key the site does not know: the token reply is the error reply, with no token.
    shell::DeploymentSettings settings = shell::Config::deployment();
    settings.API_KEY = QStringLiteral("ffffffffffffffffffffffffffffffff");
    shell::Config::setDeployment(settings);
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://2003")});
    QVERIFY(waitForDeepLinkCalls(1));
    // Real time for a reply and virtual time for anything it might have scheduled; only then does
    // the count of zero pushes mean something.
    QTest::qWait(300);
    m_time->advance(100);
    QCOMPARE(deepLinkCalls(m_server->requestLog()), QStringList{"/token.php"});
    QCOMPARE(pushed.count(), 0);
    QVERIFY(!shell::Config::getInstance().apiToken().has_value());
}

void tst_TutorialView::failedLoadsTellTheUserAndStopBeingBusy_data()
{
    QTest::addColumn<QString>("xmlFile");
    QTest::addColumn<QString>("message");
    // A null QString stands for a record without the field and an empty one for a field that is
    // empty. The message tells them apart: the first ends in "null", the second in nothing.
    QTest::newRow("no xml_file") << QString() << TutorialView::NO_XML_FILE_MESSAGE + "null";
    QTest::newRow("empty xml_file") << "" << TutorialView::NO_XML_FILE_MESSAGE;
    QTest::newRow("web page") << "/recordings/page.txt" << TutorialView::COULD_NOT_LOAD_MESSAGE;
    QTest::newRow("corrupt dra") << "/recordings/corrupt.dra"
                                 << TutorialView::COULD_NOT_LOAD_MESSAGE;
    QTest::newRow("missing dra") << "/recordings/none.dra" << TutorialView::COULD_NOT_LOAD_MESSAGE;
    QTest::newRow("more points than a recording may hold")
        << "/recordings/huge.dra" << TutorialView::COULD_NOT_LOAD_MESSAGE;
    // "closing" is no path but a mark for the test, which then uses a local server that drops each
    // connection.
    QTest::newRow("connection closed") << "closing" << TutorialView::COULD_NOT_LOAD_MESSAGE;
    QTest::newRow("swf") << "/recordings/2001.swf" << TutorialView::COULD_NOT_LOAD_MESSAGE;
}

void tst_TutorialView::failedLoadsTellTheUserAndStopBeingBusy()
{
    QFETCH(QString, xmlFile);
    QFETCH(QString, message);

    QTcpServer closing;
    QVERIFY(closing.listen(QHostAddress::LocalHost));
    connect(&closing, &QTcpServer::newConnection, &closing, [&] {
        // One newConnection signal may stand for several waiting sockets, so the loop takes them
        // until none is left. abort closes them without an answer.
        while (QTcpSocket* socket = closing.nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
        }
    });

    QJsonObject object = record("3001", "Broken", QString(), "1");
    // Removed first, so that in the null row the record really has no such field; the branches
    // below put it back for the others.
    object.remove("xml_file");
    if (xmlFile == "closing") {
        object.insert("xml_file",
                      QStringLiteral("http://127.0.0.1:%1/r.txt").arg(closing.serverPort()));
    } else if (xmlFile.startsWith('/')) {
        object.insert("xml_file", m_server->origin() + xmlFile);
    } else if (!xmlFile.isNull()) {
        object.insert("xml_file", xmlFile);
    }
    TutorialView* view = push(catalogue::Output::fromJson(object));
    QSignalSpy loaded(view, &TutorialView::recordingHandedOver);
    QVERIFY(runUntil(*m_time, [&] { return !m_state->alertMessage().isEmpty(); }));
    QCOMPARE(m_state->alertMessage(), message);
    QVERIFY(!view->busyIndicatorVisible());
    // A second of virtual time after the message: a recording handed over late, by a timer still
    // running, would be caught here.
    m_time->advance(1000);
    QCOMPARE(loaded.count(), 0);
    QVERIFY(!view->tutorialLoaded());
}

void tst_TutorialView::favouriteIsStoredAndReplaysOffline_data()
{
    QTest::addColumn<QString>("videoId");
    // The member of the stored copy that holds the recording: the raw bytes of a compressed one or
    // the text of the other kind.
    QTest::addColumn<QString>("member");
    QTest::newRow("compressed") << "2001"
                                << "bytes";
    QTest::newRow("text") << "2002"
                          << "str";
}

void tst_TutorialView::favouriteIsStoredAndReplaysOffline()
{
    QFETCH(QString, videoId);
    QFETCH(QString, member);

    // The built-in favourites are in the list from the first run on.
    const qsizetype builtIn = browse::FavoritesManager::getInstance().favorites()->size();
    const catalogue::OutputPtr record = recordFromServer(videoId);
    TutorialView* view = push(record);
    QVERIFY(waitForFirstRender(view));
    // With saveObj filled, recording and thumbnail are both at hand, so onFavorite can store the
    // complete copy at once.
    QVERIFY(runUntil(*m_time, [&] { return view->saveObj().has_value(); }));
    QCOMPARE(record->property(TutorialView::THUMBNAIL_BITMAP).value<QImage>(), thumbnail());
    // Kept as the reference: the replays from the stored copy below must give exactly these
    // pixels.
    const QImage online = view->tutorial()->renderCanvas();
    QVERIFY(!view->favoritedImage()->isVisibleTo(view));

    view->onFavorite();
    QVERIFY(view->isFavorited());
    QVERIFY(view->favoritedImage()->isVisibleTo(view));
    auto& manager = browse::FavoritesManager::getInstance();
    QVERIFY(manager.favorites().has_value());
    QCOMPARE(manager.favorites()->size(), builtIn + 1);
    QCOMPARE(manager.favorites()->last()->video_id(), std::optional<QString>(videoId));
    const auto& favorited = m_state->analytics->entries.last();
    QCOMPARE(favorited.name, TutorialView::FAVORITED_EVENT);
    QCOMPARE(favorited.params.value("video_id").toString(), videoId);

    // The stored entry, read back as a new run of the app would.
    m_app.reset();
    m_state->openStore();
    const auto copy = browse::FavoritesManager::getInstance().loadTutorial(videoId);
    QVERIFY(copy.has_value());
    if (member == "bytes") {
        QCOMPARE((*copy)["bytes"].toByteArray(), recordingBytes(redAndBlue()));
    } else {
        QCOMPARE((*copy)["str"].toString(), QString::fromLatin1(textRecording(redAndBlue())));
    }
    const auto& pixels = (*copy)["thumbnailBitmapData"];
    QCOMPARE(pixels["width"].toNumber(), 8.0);
    QCOMPARE(pixels["height"].toNumber(), 6.0);
    const QByteArray argb = pixels["byteArray"].toByteArray();
    // 8 by 6 pixels at 4 bytes each make 192 bytes. The first 8 bytes are the first two pixels,
    // each with its alpha byte ff in front.
    QCOMPARE(argb.size(), 8 * 6 * 4);
    QCOMPARE(argb.left(8), QByteArray::fromHex("ff112233ff445566"));

    // Played from the favourites with the server still up: no request goes out.
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    m_app->show();
    settleServerLog();
    const catalogue::OutputPtr stored = browse::FavoritesManager::getInstance().favorites()->last();
    TutorialView* replay = push(stored, true);
    QVERIFY(waitForFirstRender(replay));
    QCOMPARE(replay->tutorial()->renderCanvas(), online);
    // A recording read from its stored copy plays in MODE_EDIT, one from the web in MODE_VIEW, so
    // the mode tells where this one came from.
    QCOMPARE(replay->type(), TutorialView::MODE_EDIT);
    QVERIFY(replay->isFavorited());
    QTest::qWait(100);
    QCOMPARE(m_server->requestLog().size(), 0);

    // And with no server at all, the same pixels.
    m_app->mainNav()->popView();
    // Stopping the server does not touch the network state the app sees. It still counts as
    // online, which is why the favourite can be removed further down.
    m_server->stop();
    TutorialView* offline = push(stored, true);
    QVERIFY(waitForFirstRender(offline));
    QCOMPARE(offline->tutorial()->renderCanvas(), online);
    QVERIFY(m_state->alertMessage().isEmpty());
    // The end of a stored copy offers no previews.
    QVERIFY(playToEnd(*m_time, *offline->tutorial()));
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS + 100);
    QVERIFY(!offline->nextTutorials().has_value());
    QVERIFY(!offline->nextTutorialsGroup()->isVisible());

    // Removing it while online deletes the copy and the mark.
    offline->onFavorite();
    QVERIFY(!offline->isFavorited());
    // Back to the measured number: exactly the one added entry went and the built-in ones stayed.
    QCOMPARE(browse::FavoritesManager::getInstance().favorites()->size(), builtIn);
    QVERIFY(!browse::FavoritesManager::getInstance().loadTutorial(videoId).has_value());

    // The app is dropped before the server returns, so no view of this test can send it anything.
    m_app.reset();
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_TutorialView::offlineFavouriteToggleChangesNothing()
{
    const qsizetype builtIn = browse::FavoritesManager::getInstance().favorites()->size();
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    QVERIFY(runUntil(*m_time, [&] { return view->saveObj().has_value(); }));
    // Only the network state changes and the server keeps running, so a refusal comes from the
    // app's own check and not from a failed request.
    m_state->network->setOverride(false);
    view->onFavorite();
    QCOMPARE(m_state->alertMessage(), TutorialView::OFFLINE_FAVORITES_MESSAGE);
    QVERIFY(!view->isFavorited());
    QCOMPARE(browse::FavoritesManager::getInstance().favorites()->size(), builtIn);
    // Closing the dialog takes its message away. Otherwise the second refusal could pass on the
    // text of the first.
    shell::AlertDialog::closeDialog();

    // Removing while offline is refused the same way.
    m_state->network->setOverride(true);
    view->onFavorite();
    QVERIFY(view->isFavorited());
    m_state->network->setOverride(false);
    view->onFavorite();
    QCOMPARE(m_state->alertMessage(), TutorialView::OFFLINE_FAVORITES_MESSAGE);
    QVERIFY(view->isFavorited());
    QCOMPARE(browse::FavoritesManager::getInstance().favorites()->size(), builtIn + 1);
    QVERIFY(browse::FavoritesManager::getInstance().loadTutorial("2003").has_value());
}

void tst_TutorialView::favouriteAddedBeforeTheRecordingGetsItsCopyLater()
{
    TutorialView* view = push(recordFromServer("2001"));
    // Called straight after the push, with neither recording nor thumbnail there: the tutorial is
    // listed at once and its copy is stored when both have come.
    view->onFavorite();
    QVERIFY(view->isFavorited());
    auto& manager = browse::FavoritesManager::getInstance();
    QVERIFY(!manager.loadTutorial("2001").has_value());
    QVERIFY(waitForFirstRender(view));
    QVERIFY(runUntil(*m_time, [&] { return manager.loadTutorial("2001").has_value(); }));
    const auto copy = manager.loadTutorial("2001");
    QCOMPARE((*copy)["bytes"].toByteArray(), recordingBytes(redAndBlue()));
    QCOMPARE((*copy)["thumbnailBitmapData"]["width"].toNumber(), 8.0);

    // The next tutorial on the same screen is not stored with what this one held.
    QVERIFY(manager.favorites()->last()->video_id() == std::optional<QString>("2001"));
    view->onTutorialSelected(recordFromServer("2003"));
    // saveObj must be emptied on the change of tutorial. If it kept the bytes of 2001, the
    // onFavorite below would store them under 2003.
    QVERIFY(!view->saveObj().has_value());
    QVERIFY(!view->isFavorited());
    view->onFavorite();
    QVERIFY(!manager.loadTutorial("2003").has_value());
    QVERIFY(waitForFirstRender(view));
    QVERIFY(runUntil(*m_time, [&] { return manager.loadTutorial("2003").has_value(); }));
    // The bytes are compared with the green recording, so a copy that exists but holds the wrong
    // tutorial fails as well.
    QCOMPARE((*manager.loadTutorial("2003"))["bytes"].toByteArray(), recordingBytes(green()));
}

void tst_TutorialView::aRecordingWithoutTheDottedEndingPlaysButStoresNoCopy()
{
    const catalogue::OutputPtr record = recordFromServer("2003");
    // The name ends in "dra" but not in ".dra". That is enough to read it as a compressed
    // recording, yet not enough to store a copy, so the favourite is listed without one.
    record->setXml_file(m_server->origin() + "/recordings/2003-dra");
    TutorialView* view = push(record);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(near(view->tutorial()->renderCanvas().pixel(145, 95), qRgb(0, 0xaa, 0)));
    QVERIFY(runUntil(*m_time, [&] { return view->saveObj().has_value(); }));
    view->onFavorite();
    QVERIFY(view->isFavorited());
    QVERIFY(!browse::FavoritesManager::getInstance().loadTutorial("2003").has_value());
}

void tst_TutorialView::aFavouriteAddedAsTheRecordingArrivesWaitsForTheThumbnail()
{
    TutorialView* view = push(longRecord(true));
    favouriteAtTheHandOver(view);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(view->isFavorited());
    auto& manager = browse::FavoritesManager::getInstance();
    // saveObj is filled when the thumbnail has come, and the waiting favourite is stored in the
    // same go, so the copy can be read without another wait.
    QVERIFY(runUntil(*m_time, [&] { return view->saveObj().has_value(); }));
    const auto copy = manager.loadTutorial("2010");
    QVERIFY(copy.has_value());
    QCOMPARE((*copy)["bytes"].toByteArray(), recordingBytes(longStrokes()));
    QCOMPARE(browse::FavoritesManager::thumbnailImage(*copy), std::optional<QImage>(thumbnail()));
    // The mark tells a downloaded thumbnail from one made out of the drawing; it later decides
    // whether a thumbnail may be replaced.
    QVERIFY(!browse::FavoritesManager::isThumbnailFromCanvas(*copy));
}

void tst_TutorialView::aFavouriteWhoseThumbnailFailsTakesTheFinishedDrawing()
{
    TutorialView* view = push(longRecord(false));
    auto& manager = browse::FavoritesManager::getInstance();
    bool storedWhileDrawing = false;
    // Looks at the store on every redraw while the long recording is still being drawn. A copy
    // stored at that point would have a half-finished drawing as its thumbnail.
    connect(view->tutorial(), &Tutorial::viewChanged, view, [&] {
        if (view->tutorial() && view->tutorial()->isDrawingAtOnce() &&
            manager.loadTutorial("2010")) {
            storedWhileDrawing = true;
        }
    });
    favouriteAtTheHandOver(view);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(runUntil(*m_time, [&] { return manager.loadTutorial("2010").has_value(); }));
    QVERIFY(!storedWhileDrawing);
    const auto copy = manager.loadTutorial("2010");
    QVERIFY(browse::FavoritesManager::isThumbnailFromCanvas(*copy));
    const QImage canvas = view->tutorial()->renderCanvas();
    // The same steps the screen has to take: scale the finished canvas to the thumbnail width,
    // keeping its proportions, and bring it to the 32-bit format in which thumbnails are read
    // back.
    const QImage expected =
        canvas.scaledToWidth(TutorialView::CANVAS_THUMBNAIL_WIDTH, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(browse::FavoritesManager::thumbnailImage(*copy), std::optional<QImage>(expected));
}

void tst_TutorialView::aRealThumbnailReplacesOneMadeFromTheDrawing()
{
    // Stored by an earlier visit whose thumbnail did not load.
    auto& manager = browse::FavoritesManager::getInstance();
    const catalogue::OutputPtr record = longRecord(true);
    // 200 by 125 has the proportions of a 320 by 200 canvas, as a thumbnail made from a drawing
    // would. The true in the copy below marks it as one.
    QImage drawing(200, 125, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    QVERIFY(manager.addFavorite(
        record, browse::TutorialCopy{recordingBytes(longStrokes()), drawing, true}));

    TutorialView* view = push(record);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(view->isFavorited());
    QVERIFY(runUntil(*m_time, [&] {
        // The copy can be dereferenced from the first try on, since addFavorite above has already
        // stored it; just its thumbnail is to change.
        return !browse::FavoritesManager::isThumbnailFromCanvas(*manager.loadTutorial("2010"));
    }));
    QCOMPARE(browse::FavoritesManager::thumbnailImage(*manager.loadTutorial("2010")),
             std::optional<QImage>(thumbnail()));

    // The other way round never happens: a failed thumbnail keeps the tutorial's own.
    m_app->mainNav()->popView();
    TutorialView* again = push(longRecord(false));
    QVERIFY(waitForFirstRender(again));
    // Both kinds of time pass so that the failed thumbnail has been dealt with before the stored
    // one is looked at.
    m_time->advance(500);
    QTest::qWait(100);
    QCOMPARE(browse::FavoritesManager::thumbnailImage(*manager.loadTutorial("2010")),
             std::optional<QImage>(thumbnail()));
}

void tst_TutorialView::turningAFavouriteOffAndOnFromItsCopyKeepsItsThumbnail()
{
    auto& manager = browse::FavoritesManager::getInstance();
    const catalogue::OutputPtr record = recordFromServer("2001");
    QVERIFY(manager.addFavorite(
        record, browse::TutorialCopy{recordingBytes(redAndBlue()), thumbnail(), false}));
    TutorialView* view = push(record, true);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(view->isFavorited());
    // Turning it off deletes the copy the screen was opened from. Turning it on again has to store
    // it anew from what the screen still holds, thumbnail included.
    view->onFavorite();
    QVERIFY(!view->isFavorited());
    QVERIFY(!manager.loadTutorial("2001"));
    view->onFavorite();
    QVERIFY(view->isFavorited());
    const auto copy = manager.loadTutorial("2001");
    QVERIFY(copy.has_value());
    QCOMPARE((*copy)["bytes"].toByteArray(), recordingBytes(redAndBlue()));
    QCOMPARE(browse::FavoritesManager::thumbnailImage(*copy), std::optional<QImage>(thumbnail()));
}

void tst_TutorialView::aFavouriteWithoutItsCopy_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("offline") << false;
    QTest::newRow("online") << true;
}

void tst_TutorialView::aFavouriteWithoutItsCopy()
{
    QFETCH(bool, online);
    // Listed in an earlier run that ended before the copy was stored.
    auto& manager = browse::FavoritesManager::getInstance();
    const catalogue::OutputPtr record = recordFromServer("2002");
    // No copy is given, so the entry is in the list but loadTutorial finds nothing for it.
    QVERIFY(manager.addFavorite(record, std::nullopt));
    m_state->network->setOverride(online);

    TutorialView* view = push(record, true);
    QSignalSpy loaded(view, &TutorialView::recordingHandedOver);
    QVERIFY(view->isFavorited());
    if (!online) {
        // The message is already there when push returns, because without a network there is no
        // reply to wait for.
        QCOMPARE(m_state->alertMessage(), TutorialView::NOT_SAVED_OFFLINE_MESSAGE);
        QVERIFY(!view->busyIndicatorVisible());
        QTest::qWait(200);
        m_time->advance(1000);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(m_server->requestLog().size(), 0);
        return;
    }
    // Online it plays from the web, and its copy is stored on the way.
    QVERIFY(waitForFirstRender(view));
    // One hand-over: the look for a copy that is not there must not count as a loaded recording of
    // its own.
    QCOMPARE(loaded.count(), 1);
    QVERIFY(runUntil(*m_time, [&] { return manager.loadTutorial("2002").has_value(); }));
    QCOMPARE((*manager.loadTutorial("2002"))["str"].toString(),
             QString::fromLatin1(textRecording(redAndBlue())));
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_TutorialView::builtInOfflineTutorialsOpenWithoutAServer()
{
    const QString folder = platform::device::Runtime::instance().applicationFile("assets/offline");
    // Without the assets the test is skipped rather than failed, so the rest of the suite can run
    // before they are made.
    if (!QFile::exists(folder + "/favorites.fav")) {
        QSKIP("assets/offline/favorites.fav is not there yet");
    }
    m_state->network->setOverride(false);
    const auto favorites = browse::FavoritesManager::getInstance().favorites();
    QVERIFY(favorites.has_value());
    QStringList opened;
    for (const QString& id : browse::FavoritesManager::offlineTutorialIds()) {
        // The built-in tutorials are looked up by video id, and each must be in the list; the
        // order of the list does not matter.
        const auto found = std::find_if(favorites->begin(), favorites->end(), [&](const auto& r) {
            return r->video_id() == std::optional<QString>(id);
        });
        QVERIFY2(found != favorites->end(), qPrintable(id));
        TutorialView* view = push(*found, true);
        QVERIFY2(waitForFirstRender(view), qPrintable(id));
        const QImage canvas = view->tutorial()->renderCanvas();
        QVERIFY(!canvas.isNull());
        // Something is drawn: not every pixel is the one of the top left corner.
        bool drawn = false;
        // Every third pixel in both directions is enough to find a stroke, and both loops end at
        // the first one that differs from the corner.
        for (int y = 0; y < canvas.height() && !drawn; y += 3) {
            for (int x = 0; x < canvas.width() && !drawn; x += 3) {
                drawn = canvas.pixel(x, y) != canvas.pixel(0, 0);
            }
        }
        QVERIFY2(drawn, qPrintable(id));
        QVERIFY2(m_state->alertMessage().isEmpty(), qPrintable(m_state->alertMessage()));
        // Popped after each turn, so that at most one tutorial screen lies above the home view.
        m_app->mainNav()->popView();
        opened << id;
    }
    QCOMPARE(opened.size(), 5);
}

void tst_TutorialView::theRunScriptsSampleTutorialPlays()
{
    // scripts/run serves samples/ and opens this id.
    const QString samples = qEnvironmentVariable("TUTORIALS_SOURCE_DIR") + "/samples";
    QFile settings(samples + "/catalogue.json");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The key is read from the catalogue file itself, so the test keeps working when the sample
    // gets another one.
    const QString key =
        QJsonDocument::fromJson(settings.readAll()).object().value("api_key").toString();
    testsupport::CatalogueServerProcess server(samples, QString());
    QVERIFY2(server.start(), qPrintable(server.failure()));
    m_app.reset();
    m_state = std::make_unique<AppState>(server.origin());
    // Read after the new AppState was made for this server; only the key is changed in the copy
    // before it is put back.
    shell::DeploymentSettings deployment = shell::Config::deployment();
    deployment.API_KEY = key;
    shell::Config::setDeployment(deployment);
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    m_app->show();
    m_app->applicationCompleteHandler();

    TutorialView* view = openThroughDeepLink("1001");
    QVERIFY(view);
    QVERIFY(runUntil(
        *m_time,
        [&] {
            // The wait ends on success or on a message. A failed load is then reported with its
            // own text instead of as a timeout.
            return (view->tutorial() && view->tutorialLoaded() &&
                    !view->tutorial()->isDrawingAtOnce() && !view->busyIndicatorVisible()) ||
                   !m_state->alertMessage().isEmpty();
        },
        30000, 17));
    QVERIFY2(m_state->alertMessage().isEmpty(), qPrintable(m_state->alertMessage()));
    QVERIFY(view->tutorial()->getEndTime() > 0);
    QVERIFY(!view->tutorial()->steps().isEmpty());
    // An aid for looking at the result: with this variable set, the screen is saved to the path it
    // names.
    if (qEnvironmentVariableIsSet("TUTORIALS_SCREEN_SHOT")) {
        m_app->grab().save(qEnvironmentVariable("TUTORIALS_SCREEN_SHOT"));
    }
}

void tst_TutorialView::shareUsesTheDialogOrTheShareIntent()
{
    QJsonObject object = record("2001", "Cats & Dogs", "recordings/2001.dra", "1");
    // Space, ampersand, slash and question mark must all be escaped for the title to stay one part
    // of the path: they become %20, %26, %2F and %3F in the link below.
    object.insert("title_url", "cats & dogs/?");
    const auto recordWithOddText = catalogue::Output::fromJson(object);

    // Only the share intent: the link alone, through the system's share (the clipboard here).
    auto intentOnly = std::make_unique<platform::device::ExtensionRegistry>();
    // Stays null until the app has the extension made, so the QVERIFY below also proves that it
    // was used. The pointer is only borrowed and is not touched again after the extensions are
    // exchanged.
    device_fakes::FakeNativeExtension* intent = nullptr;
    intentOnly->registerNativeSide("com.quillomere.ane.shareintent", [&intent] {
        auto side = std::make_unique<device_fakes::FakeNativeExtension>();
        intent = side.get();
        return side;
    });
    platform::device::DeviceServices::setExtensions(std::move(intentOnly));
    TutorialView* view = push(recordWithOddText);
    const QString link = m_server->origin() + "/tutorials/2001/cats%20%26%20dogs%2F%3F?share=true";
    QCOMPARE(view->shareLink(), link);
    view->onShare();
    QVERIFY(intent);
    QCOMPARE(intent->calls.size(), 1);
    QCOMPARE(intent->calls.first().name, QString("shareText"));
    QCOMPARE(intent->calls.first().arguments, QVariantList{link});

    // The social-sharing extension is there: the share dialog with the link and the title.
    platform::device::DeviceServices::setExtensions(platform::device::ExtensionRegistry::desktop());
    view->onShare();
    services::ShareDialog* dialog = services::ShareDialog::dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->shareMessage(), link);
    QCOMPARE(dialog->tutorialTitle(), QString("Cats & Dogs"));
    services::ShareDialog::closeDialog();
}

void tst_TutorialView::firstRunHintsShowOnce()
{
    QVERIFY(shell::Config::getInstance().firstTimeUser());
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(runUntil(*m_time, [&] { return view->hintStep() == 1; }));
    // The mark is cleared while the first hint is still on show, not after the last, so hints
    // broken off halfway do not start again on the next run.
    QVERIFY(runUntil(*m_time, [] { return !shell::Config::getInstance().firstTimeUser(); }));
    QCOMPARE(view->fingerSource(), player::FingerHintPictures::PLAY);
    QVERIFY(view->fingerImage()->isVisibleTo(view));
    QCOMPARE(view->fingerImage()->x(), 100);
    QVERIFY(!view->fingerImage()->pixmap().isNull());
    QVERIFY(view->clickAnimation()->isPlaying());

    // Steps 2 to 4 are indexes 0 to 2 in both lists: step 2 shows PAUSE with the click, step 3
    // NEXT with the swipe to the right, step 4 PREV with the swipe to the left.
    const QStringList pictures{player::FingerHintPictures::PAUSE, player::FingerHintPictures::NEXT,
                               player::FingerHintPictures::PREV};
    const QList<player::HintAnimation*> animations{
        view->clickAnimation(), view->swipeRightAnimation(), view->swipeLeftAnimation()};
    for (int step = 2; step <= 4; ++step) {
        QVERIFY(runUntil(
            *m_time, [&] { return view->hintStep() == step; }, 10000, 50));
        QCOMPARE(view->fingerSource(), pictures.at(step - 2));
        QVERIFY(view->fingerImage()->isVisibleTo(view));
        QVERIFY(animations.at(step - 2)->isPlaying());
    }
    QVERIFY(runUntil(
        *m_time, [&] { return view->hintStep() == 5; }, 10000, 50));
    // At step 5 the finger gives way to the balloon with the favourites animation, and the swipe
    // of step 4 must have stopped.
    QVERIFY(!view->fingerImage()->isVisibleTo(view));
    QVERIFY(view->balloonGroup()->isVisibleTo(view));
    QVERIFY(view->favoritesAnimation()->isPlaying());
    QVERIFY(!view->swipeLeftAnimation()->isPlaying());
    // Step 0 is the idle state, the same value a screen has that shows no hints at all.
    QVERIFY(runUntil(
        *m_time, [&] { return view->hintStep() == 0; }, 10000, 50));
    QVERIFY(!view->balloonGroup()->isVisibleTo(view));

    // Stored at once: a later run does not show them again, nor does a second tutorial.
    m_app->mainNav()->popView();
    m_app.reset();
    // Reopened so that the mark is read from what was stored, not from what the first app held in
    // memory.
    m_state->openStore();
    QVERIFY(!shell::Config::getInstance().firstTimeUser());
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    TutorialView* second = push(recordFromServer("2001"));
    QVERIFY(waitForFirstRender(second));
    m_time->advance(500);
    QCOMPARE(second->hintStep(), 0);
    QVERIFY(!second->fingerImage()->isVisibleTo(second));
}

void tst_TutorialView::playAndBackLogTheirAnalyticsAndReturnTheMode()
{
    // Back without playing ends no timed event.
    TutorialView* unplayed = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(unplayed));
    unplayed->onBack();
    // One view left is the home view: onBack took the tutorial screen off and nothing more.
    QCOMPARE(m_app->mainNav()->length(), 1);
    QCOMPARE(m_app->mainNav()->poppedViewReturnedObject().toMap().value("fromShowingFavorites"),
             QVariant(false));
    // A timed event may be ended only if it was begun, and nothing was played here.
    for (const auto& entry : m_state->analytics->entries) {
        QVERIFY(entry.kind != "endTimedEvent");
    }

    // Several plays log the play once; back ends the timed event.
    m_state->analytics->entries.clear();
    TutorialView* view = push(recordFromServer("2001"), true); // no copy: plays online
    QVERIFY(waitForFirstRender(view));
    // Opened from the favourites, yet in MODE_VIEW: the mode follows where the recording came
    // from, and without a copy that is the web.
    QCOMPARE(view->type(), TutorialView::MODE_VIEW);
    view->tutorial()->goPlay();
    QVERIFY(!view->busyIndicatorVisible());
    m_time->advance(300);
    view->tutorial()->goPause();
    m_time->advance(300);
    view->tutorial()->goPlay();
    m_time->advance(300);
    // Each entry becomes one string of kind, name and id, so a single comparison checks all three.
    QStringList names;
    for (const auto& entry : m_state->analytics->entries) {
        names << entry.kind + " " + entry.name + " " + entry.params.value("id").toString();
    }
    // filter looks for the name anywhere in the string. The timed event does not match, as
    // TIMED_PLAY_TUTORIAL does not contain PLAYED_TUTORIAL.
    QCOMPARE(names.filter(shell::Events::PLAYED_TUTORIAL).size(), 1);
    QVERIFY(names.contains("event PLAYED_TUTORIAL 2001"));
    QVERIFY(names.contains("timedEvent TIMED_PLAY_TUTORIAL 2001"));
    QVERIFY(view->playedTutorial());
    view->onBack();
    QCOMPARE(m_app->mainNav()->poppedViewReturnedObject().toMap().value("fromShowingFavorites"),
             QVariant(true));
    const auto& last = m_state->analytics->entries.last();
    QCOMPARE(last.kind, QString("endTimedEvent"));
    QCOMPARE(last.name, shell::Events::TIMED_PLAY_TUTORIAL);
    QCOMPARE(last.params.value("id").toString(), QString("2001"));
}

void tst_TutorialView::aCoveredScreenIgnoresLateReplies()
{
    TutorialView* view = push(recordFromServer("2002"));
    QSignalSpy loaded(view, &TutorialView::recordingHandedOver);
    // Covered at once, before the recording has arrived.
    m_app->mainNav()->pushView(new platform::ui::View);
    // A covered view gives null here, so the check further down reaches the player through
    // tutorialWidget() instead.
    QVERIFY(!view->tutorial());
    // Real and virtual time take turns twice, because a late reply may set a timer and that timer
    // may lead to more work.
    QTest::qWait(200);
    m_time->advance(2000);
    QTest::qWait(50);
    m_time->advance(2000);
    QCOMPARE(loaded.count(), 0);
    // An end time of 0 means that the player was given no recording.
    QCOMPARE(view->tutorialWidget()->tutorial().getEndTime(), 0.0);
    QVERIFY(m_state->alertMessage().isEmpty());
}

void tst_TutorialView::controlsToggle()
{
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    // Hiding takes away the top bar and the player's own controls together and leaves the show
    // button as the way back.
    QTest::mouseClick(view->hideButton(), Qt::LeftButton);
    QVERIFY(!view->topBar()->isVisibleTo(view));
    QVERIFY(view->showButton()->isVisibleTo(view));
    QVERIFY(!view->tutorial()->controlsVisible());
    QTest::mouseClick(static_cast<QPushButton*>(view->showButton()), Qt::LeftButton);
    QVERIFY(view->topBar()->isVisibleTo(view));
    QVERIFY(!view->showButton()->isVisibleTo(view));
    QVERIFY(view->tutorial()->controlsVisible());
}

void tst_TutorialView::busyIndicatorFollowsThePlayer_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("play") << player::TutorialEvent::ON_PLAY << true << false;
    QTest::newRow("step done") << player::TutorialEvent::ON_STEP_DONE << true << false;
    QTest::newRow("fast redraw") << player::TutorialEvent::ON_START_PLAY_TOOL << false << true;
    // A pause leaves the indicator as it was, which takes two rows to prove: one with it on and
    // one with it off.
    QTest::newRow("pause") << player::TutorialEvent::ON_PAUSE << true << true;
    QTest::newRow("pause while idle") << player::TutorialEvent::ON_PAUSE << false << false;
}

void tst_TutorialView::busyIndicatorFollowsThePlayer()
{
    QFETCH(QString, event);
    QFETCH(bool, before);
    QFETCH(bool, after);
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    view->setBusyIndicatorVisible(before);
    // The event is sent by hand instead of through playback, so nothing else moves the indicator
    // between the two checks.
    emit view->tutorial()->tutorialEvent(player::TutorialEvent(event));
    QCOMPARE(view->busyIndicatorVisible(), after);
    QCOMPARE(view->busyIndicator()->isVisibleTo(view), after);
}

// The player's full-screen request is heard from the hand-over on, though nothing sends it;
// the playlist strip is made and never shown.
void tst_TutorialView::hooksNothingInTheAppReaches()
{
    TutorialView* view = push(recordFromServer("2003"));
    player::ListLib* strip = view->listLib();
    QVERIFY(strip);
    QCOMPARE(strip->height(), player::ListLib::HEIGHT);
    player::Seg* cell = strip->addSeg(QStringLiteral("http://127.0.0.1/tutorials/2001"),
                                      QStringLiteral("Tutorial 2001"));
    QCOMPARE(cell->size(), QSize(100, 100));
    QCOMPARE(cell->url(), QStringLiteral("http://127.0.0.1/tutorials/2001"));
    QCOMPARE(cell->text(), QStringLiteral("Tutorial 2001"));
    QCOMPARE(strip->segs(), QList<player::Seg*>{cell});

    auto& runtime = platform::device::Runtime::instance();
    const player::FullScrEvent request(player::FullScrEvent::FULL_SCREEN_EVENT);
    QVERIFY(waitForFirstRender(view));
    QVERIFY(!strip->isVisible());
    // The request is a toggle. The screen starts in full screen, so the first request leaves it,
    // the event of another type changes nothing, and the second request brings it back.
    QVERIFY(runtime.isFullScreen());
    emit view->tutorial()->fullScrEvent(request);
    QVERIFY(!runtime.isFullScreen());
    emit view->tutorial()->fullScrEvent(player::FullScrEvent(QStringLiteral("close_tutorial")));
    QVERIFY(!runtime.isFullScreen());
    emit view->tutorial()->fullScrEvent(request);
    QVERIFY(runtime.isFullScreen());
}

void tst_TutorialView::nextTutorialsAreRebuiltAtEachEndAndClosedByATap()
{
    TutorialView* view = push(recordFromServer("2001"));
    QVERIFY(waitForFirstRender(view));
    // No list yet: the end of playback shows nothing.
    view->showNextTutorials();
    QVERIFY(view->previews().isEmpty());
    // One millisecond past the delay is enough to show that no timer was started for a list that
    // is not there.
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS + 1);
    QVERIFY(!view->nextTutorialsGroup()->isVisible());

    // Without a token the site answers with an error: an empty list, and still nothing.
    emit view->tutorial()->playListEvent(
        player::PlayListEvent(player::PlayListEvent::GO_PLAYLIST, {}, {}));
    // The list is optional: without a value nothing has been answered yet, while an empty list is
    // an answer with no tutorials.
    QVERIFY(runUntil(*m_time, [&] { return view->nextTutorials().has_value(); }));
    QVERIFY(view->nextTutorials()->isEmpty());
    view->showNextTutorials();
    QVERIFY(view->previews().isEmpty());

    // Each "go_playlist" asks again; each reply replaces the list.
    m_app->getToken([] {});
    QVERIFY(runUntil(*m_time, [&] { return shell::Config::getInstance().apiToken().has_value(); }));
    emit view->tutorial()->playListEvent(
        player::PlayListEvent(player::PlayListEvent::GO_PLAYLIST, {}, {}));
    QVERIFY(runUntil(*m_time, [&] { return !view->nextTutorials()->isEmpty(); }));
    // Called twice on purpose: the previews are built anew each time, so there are 6 and not 12.
    view->showNextTutorials();
    view->showNextTutorials();
    QCOMPARE(view->previews().size(), 6);
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS + 1);
    QVERIFY(view->nextTutorialsGroup()->isVisible());
    // A point near the corner belongs to the group itself and to no preview, so the tap closes the
    // group without choosing a tutorial.
    QTest::mouseClick(view->nextTutorialsGroup(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!view->nextTutorialsGroup()->isVisible());
}

void tst_TutorialView::aNextTutorialsReplyThatIsNoObjectEmptiesTheList()
{
    TutorialView* view = push(recordFromServer("2002"));
    QVERIFY(waitForFirstRender(view));
    // From here the site answers the next-tutorial requests: a list, then JSON of no object.
    testsupport::TestHttpServer site;
    // The replies go out in this order, and when they are used up the route goes on answering
    // "[]".
    QList<QByteArray> replies{R"({"output":[{"video_id":"7"},{"video_id":"8"}]})", "[]"};
    site.route("/api.php", [&replies](const testsupport::ReceivedRequest&) {
        return testsupport::CannedReply::text(
            QString::fromLatin1(replies.isEmpty() ? QByteArray("[]") : replies.takeFirst()));
    });
    // The recording is already loaded from the shared server. Only the requests made from here on
    // go to the new site.
    shell::DeploymentSettings settings;
    settings.SITE_URL = site.root();
    settings.API_KEY = apiKey();
    shell::Config::setDeployment(settings);

    const player::PlayListEvent ask(player::PlayListEvent::GO_PLAYLIST, {}, {});
    emit view->tutorial()->playListEvent(ask);
    QVERIFY(runUntil(*m_time, [&] { return view->nextTutorials().has_value(); }));
    QCOMPARE(view->nextTutorials()->size(), 2);
    emit view->tutorial()->playListEvent(ask);
    QVERIFY(runUntil(*m_time, [&] { return site.count("/api.php") == 2; }));
    // "[]" is valid JSON but an array, and it counts as an answer with no tutorials. A request
    // that fails keeps the list instead, as a later test checks.
    QVERIFY(runUntil(
        *m_time, [&] { return view->nextTutorials()->isEmpty(); }, 2000));
    view->showNextTutorials();
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS + 1);
    QVERIFY(!view->nextTutorialsGroup()->isVisible());
}

void tst_TutorialView::aSecondEndDoesNotPutOffThePreviews()
{
    // Opened by deep link because that fetches a token; without one the site would answer with an
    // error and the list would be empty.
    TutorialView* view = openThroughDeepLink("2003");
    QVERIFY(view);
    QVERIFY(waitForFirstRender(view));
    emit view->tutorial()->playListEvent(
        player::PlayListEvent(player::PlayListEvent::GO_PLAYLIST, {}, {}));
    QVERIFY(runUntil(*m_time, [&] { return view->nextTutorials().has_value(); }));
    QVERIFY(!view->nextTutorials()->isEmpty());

    view->showNextTutorials();
    m_time->advance(2000);
    view->showNextTutorials();
    // The first end's delay runs out 3000 ms after it, whatever came since.
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS - 2000 + 1);
    QVERIFY(view->nextTutorialsGroup()->isVisible());
    QCOMPARE(view->previews().size(), 6);
}

void tst_TutorialView::aTextTutorialAfterACompressedOneKeepsItsDelay()
{
    // A fresh screen plays a text recording at the default delay.
    TutorialView* text = push(recordFromServer("2002"));
    QVERIFY(waitForFirstRender(text));
    QCOMPARE(text->tutorial()->defaultTimerDelay, 34.0);

    // After a downloaded compressed recording the screen keeps 17 ms for what comes next,
    // also for a text recording chosen from the previews.
    TutorialView* view = push(recordFromServer("2001"));
    QVERIFY(waitForFirstRender(view));
    QCOMPARE(view->tutorial()->defaultTimerDelay, Tutorial::MIN_ESSENTIAL_TIMER_DELLAY);
    view->onTutorialSelected(recordFromServer("2002"));
    // Waits for the text itself before the drawing is judged, so the delay below belongs to the
    // second recording and not to what is left of the first.
    QVERIFY(runUntil(*m_time, [&] { return view->currentStr().startsWith("data="); }));
    QVERIFY(waitForFirstRender(view));
    QCOMPARE(view->tutorial()->defaultTimerDelay, Tutorial::MIN_ESSENTIAL_TIMER_DELLAY);
}

void tst_TutorialView::hintPicturesAreCurrent()
{
    // The picture files must be exactly what draw produces, at both densities. Whoever changes the
    // drawing code has to write the files again, or this comparison fails.
    for (const QString& path : player::FingerHintPictures::paths()) {
        for (int density : {1, 2}) {
            const QString file = player::FingerHintPictures::fileAt(path, density);
            const QImage committed(platform::device::Runtime::instance().applicationFile(file));
            QVERIFY2(!committed.isNull(), qPrintable(file));
            QCOMPARE(committed.convertToFormat(QImage::Format_ARGB32),
                     player::FingerHintPictures::draw(path, density));
        }
    }
}

void tst_TutorialView::favouritesAreMatchedByVideoIdAndTheFirstIsRemoved()
{
    auto& manager = browse::FavoritesManager::getInstance();
    QList<catalogue::OutputPtr> list = *manager.favorites();
    const qsizetype builtIn = list.size();
    // Two favourites of 2003: one titled as tutorial 2001 is, one titled otherwise.
    const catalogue::OutputPtr sameTitle = recordFromServer("2003");
    sameTitle->setTitle(QStringLiteral("Tutorial 2001"));
    const catalogue::OutputPtr other = recordFromServer("2003");
    other->setTitle(QStringLiteral("Other"));
    // Both entries carry the id 2003, which makes it possible to see whether a removal takes one
    // or both.
    list << sameTitle << other;
    QVERIFY(manager.setFavorites(list));

    TutorialView* titled = push(recordFromServer("2001"));
    QVERIFY2(!titled->isFavorited(), "a favourite of another video with the same title");
    QVERIFY(!titled->favoritedImage()->isVisibleTo(titled));
    m_app->mainNav()->popView();

    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY2(view->isFavorited(), "the same video under another title");
    QVERIFY(waitForFirstRender(view));
    view->onFavorite();
    // Only the first favourite of the video goes.
    QCOMPARE(manager.favorites()->size(), builtIn + 1);
    QCOMPARE(manager.favorites()->last()->title(), std::optional<QString>("Other"));
    QVERIFY(!view->favoritedImage()->isVisibleTo(view));
}

void tst_TutorialView::theFavouriteButtonWithoutAListChangesNothing()
{
    // A "favorites" value that is no list: the store holds no favourites list.
    m_app.reset();
    // The number 5 is something the store can hold but not a list. It is saved and read back, as a
    // damaged entry from an earlier run would be.
    m_state->store->set(browse::FavoritesManager::FAVORITES_KEY, platform::amf3::Value(5));
    QVERIFY(m_state->store->save().ok());
    m_state->openStore();
    auto& manager = browse::FavoritesManager::getInstance();
    QVERIFY(!manager.favorites().has_value());
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    m_app->mainNav()->setTransitionsEnabled(false);
    m_app->resize(960, 640);
    m_app->show();

    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    QVERIFY(runUntil(*m_time, [&] { return view->saveObj().has_value(); }));
    view->onFavorite();
    QCOMPARE(m_state->alertMessage(), browse::FavoritesManager::UNREADABLE_MESSAGE);
    QVERIFY(!view->isFavorited());
    QVERIFY(!manager.favorites().has_value());
    QVERIFY(!manager.loadTutorial("2003").has_value());
    // The value is still the 5 from above: the refused button press has not overwritten what could
    // not be read.
    QCOMPARE(m_state->store->get(browse::FavoritesManager::FAVORITES_KEY).toNumber(), 5.0);
}

void tst_TutorialView::aFailedNextTutorialRequestKeepsTheList()
{
    TutorialView* view = openThroughDeepLink("2003");
    QVERIFY(view);
    QVERIFY(waitForFirstRender(view));
    const player::PlayListEvent ask(player::PlayListEvent::GO_PLAYLIST, {}, {});
    emit view->tutorial()->playListEvent(ask);
    QVERIFY(runUntil(*m_time, [&] { return view->nextTutorials().has_value(); }));
    // Kept as a number, so that the check after the failed request compares with what was really
    // held.
    const qsizetype held = view->nextTutorials()->size();
    QVERIFY(held > 0);

    // The site goes away: the request fails and the list stays.
    m_server->stop();
    emit view->tutorial()->playListEvent(ask);
    QTest::qWait(300);
    m_time->advance(100);
    QVERIFY(view->nextTutorials().has_value());
    QCOMPARE(view->nextTutorials()->size(), held);
    view->showNextTutorials();
    m_time->advance(TutorialView::NEXT_TUTORIALS_DELAY_MS + 1);
    QVERIFY(view->nextTutorialsGroup()->isVisible());
    // Later tests need the shared server again.
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_TutorialView::aNextTutorialTapShowsTheBusyIndicatorAndKeepsThePlayLogged()
{
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    view->tutorial()->goPlay();
    QVERIFY(view->playedTutorial());
    // Counts the entries afresh at each call, so it can be used before and after the second
    // tutorial.
    const auto played = [&] {
        int count = 0;
        for (const auto& entry : m_state->analytics->entries) {
            count += entry.name == shell::Events::PLAYED_TUTORIAL ? 1 : 0;
        }
        return count;
    };
    QCOMPARE(played(), 1);

    view->onTutorialSelected(recordFromServer("2001"));
    QVERIFY2(view->busyIndicatorVisible(), "busy at once, before anything has loaded");
    // The mark belongs to the screen and not to the tutorial. It survives the change, so playing
    // the second one adds no further entry and the count stays at 1.
    QVERIFY(view->playedTutorial());
    QVERIFY(waitForFirstRender(view));
    view->tutorial()->goPlay();
    QCOMPARE(played(), 1);
}

void tst_TutorialView::aRecordingOfAnotherKindIsReportedAndNotPlayed()
{
    // Neither "dra" nor "swf": fetched by GET and handed to the text reader, which refuses it.
    QJsonObject object = record("3002", "Some Kind", QString(), "1");
    // The file behind the address is a good text recording; only the ending "xyz" makes it another
    // kind. The refusal thus comes from the kind and not from the content.
    object.insert("xml_file", m_server->origin() + "/recordings/2002.txt?kind=xyz");
    TutorialView* view = push(catalogue::Output::fromJson(object));
    QSignalSpy loaded(view, &TutorialView::recordingHandedOver);
    QVERIFY(runUntil(*m_time, [&] { return !m_state->alertMessage().isEmpty(); }));
    QCOMPARE(m_state->alertMessage(), TutorialView::COULD_NOT_LOAD_MESSAGE);
    bool reported = false;
    for (const auto& entry : m_state->analytics->entries) {
        if (entry.name == TutorialView::OTHER_THAN_TXT_EVENT) {
            // The loop looks for the id under this event name, since other events may have been
            // logged before it.
            reported = entry.params.value("video_id").toString() == "3002";
        }
    }
    QVERIFY2(reported, "the analytics event names the tutorial");
    QVERIFY(!view->busyIndicatorVisible());
    m_time->advance(1000);
    QCOMPARE(loaded.count(), 0);
}

void tst_TutorialView::theSavedPathUsesTheStoredBrushListAndAsksForNothing()
{
    // A stored copy whose one use is a blue brush stroke of brush 0 of the stored list.
    Array stepEnds, tools, items, starts, points;
    tools.dense.append(Object{{"holst", "Drawing"},
                              {"name", "BRUSH"},
                              {"pxLine", 1.0},
                              {"lineColor", double(0x0000ff)},
                              {"bgColor", 0.0},
                              {"alphaLine", 1.0},
                              {"alphaBg", 1.0},
                              {"sizeAirSmugleBrush", 10.0},
                              {"posBrush", 0.0},
                              {"alphaHolst1", 1.0},
                              {"alphaHolst2", 1.0}});
    starts.dense.append(Value(0));
    for (int i = 0; i < 5; ++i) {
        // Five points at times 0 to 4 run from x = 40 to x = 80 at y = 50. The pixel checked
        // later, (60, 50), is the point with i = 2, the middle of the stroke.
        points.dense.append(Object{{"time", i}, {"x", 40 + 10 * i}, {"y", 50}});
    }
    items.dense.append(Value(points));
    const QByteArray bytes =
        platform::amf3::Writer::encode(
            Value(Array{Value(3004), Value::null(), Value(stepEnds), Value(tools), Value(items),
                        Value(starts), Value::null(), Value::null(), Value(320), Value(200)}))
            .value();
    QJsonObject object = record("3004", "Brushed", "recordings/3004.dra", "1");
    const catalogue::OutputPtr stored = catalogue::Output::fromJson(object);
    auto& manager = browse::FavoritesManager::getInstance();
    Array brushes;
    brushes.dense.append(Value(m_server->origin() + "/quorvex/brushes/square.png"));
    m_state->store->set(browse::FavoritesManager::ARR_BRUSH_KEY, Value(brushes));
    // The copy and the entry in the list are stored separately: this line writes the recording,
    // and setFavorites below makes it a favourite.
    QVERIFY(manager.saveTutorial(*stored, bytes, thumbnail()));
    QList<catalogue::OutputPtr> list = *manager.favorites();
    list << stored;
    QVERIFY(manager.setFavorites(list));
    // A marker value: playing a stored copy must leave the current tutorial id alone, and any
    // change would replace "before".
    shell::Config::getInstance().setCurrentTutorialId(QStringLiteral("before"));
    settleServerLog();

    TutorialView* view = push(stored, true);
    QVERIFY(waitForFirstRender(view));
    QVERIFY2(near(view->tutorial()->renderCanvas().pixel(60, 50), qRgb(0, 0, 0xff)),
             "the brush of the stored list stamps the stroke");
    QCOMPARE(shell::Config::getInstance().currentTutorialId(), std::optional<QString>("before"));

    // A stored copy asks for no next tutorials.
    emit view->tutorial()->playListEvent(
        player::PlayListEvent(player::PlayListEvent::GO_PLAYLIST, {}, {}));
    QTest::qWait(100);
    // Just the catalogue address is ruled out, since other requests, such as the one for the brush
    // picture, may be in the log.
    for (const QJsonObject& entry : m_server->requestLog()) {
        QVERIFY2(entry.value("path").toString() != "/api.php",
                 qPrintable(QJsonDocument(entry).toJson()));
    }
    QVERIFY(!view->nextTutorials().has_value());
}

void tst_TutorialView::theRecordingRequestNamesItsPath_data()
{
    // "SITE" stands for the site root; an empty path: nothing may be asked for.
    QTest::addColumn<QString>("xmlFile");
    QTest::addColumn<QString>("path");
    // The root is put in front as it is, with no slash added. An https address gets it too,
    // because only one that begins with "http:" is left unchanged.
    QTest::newRow("relative: the site root directly before it")
        << "recordings/7.dra" << "SITErecordings/7.dra";
    QTest::newRow("https: the site root before it too")
        << "https://cdn.example/7.dra" << "SITEhttps://cdn.example/7.dra";
    QTest::newRow("http: unchanged") << "http://other.example/7.dra"
                                     << "http://other.example/7.dra";
    QTest::newRow("swf: nothing is asked for") << "http://other.example/7.swf" << QString();
}

void tst_TutorialView::theRecordingRequestNamesItsPath()
{
    QFETCH(QString, xmlFile);
    QFETCH(QString, path);
    testsupport::TestHttpServer site;
    // The answer is deliberately no recording, so the rows that do ask end in the same message as
    // the one that does not, and one wait serves all of them.
    site.route("/quorvex/load.php", testsupport::CannedReply::text("not a recording"));
    shell::DeploymentSettings settings;
    settings.SITE_URL = site.root();
    settings.API_KEY = apiKey();
    shell::Config::setDeployment(settings);

    QJsonObject object = record("3003", "Paths", QString(), "1");
    object.insert("xml_file", xmlFile);
    push(catalogue::Output::fromJson(object));
    QVERIFY(runUntil(*m_time, [&] { return !m_state->alertMessage().isEmpty(); }));
    QCOMPARE(m_state->alertMessage(), TutorialView::COULD_NOT_LOAD_MESSAGE);
    if (path.isEmpty()) {
        QTest::qWait(100);
        // For a swf the message comes without any request, so the short wait above leaves time for
        // one that should not be there.
        QCOMPARE(site.requests().size(), 0);
        return;
    }
    QCOMPARE(site.count("/quorvex/load.php"), 1);
    // The request goes to load.php on the site, and the address of the recording travels in the
    // body as "path".
    const testsupport::ReceivedRequest& sent = site.requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.bodyValue("path"), std::optional<QString>(QString(path).replace("SITE", site.root())));
}

void tst_TutorialView::dimmingCoversTheSpeechBalloons_data()
{
    QTest::addColumn<bool>("share");
    QTest::newRow("the next-tutorial previews") << false;
    QTest::newRow("the share dialog") << true;
}

void tst_TutorialView::dimmingCoversTheSpeechBalloons()
{
    QFETCH(bool, share);
    TutorialView* view = push(recordFromServer("2003"));
    QVERIFY(waitForFirstRender(view));
    // A white balloon that moves right state by state, on the white canvas.
    RecordingBuilder rec;
    rec.draw({QPointF(20, 20), QPointF(40, 20)});
    std::vector<QPointF> states;
    for (int i = 0; i < 40; ++i) {
        // The states run from x = 60 to x = 99 at the same height, so each one is a small step and
        // forces a repaint.
        states.emplace_back(60 + i, 60);
    }
    rec.balloon(states);
    Tutorial& tutorial = *view->tutorial();
    // The recording is put straight into the player, past download and reader, and replaces the
    // one the screen has just drawn.
    tutorial.initXML(320, 200, rec.arrTool, rec.arrDraw, rec.arrTimeTool, {}, Tutorial::MODE_VIEW,
                     Tutorial::FILE_DRA);
    m_time->advance(500);
    tutorial.goPlay();
    // Long enough for playback to be under way, so that the dimming comes down over a balloon in
    // motion.
    m_time->advance(150);

    if (share) {
        QVERIFY(services::ShareDialog::showDialog(
            view->shareLink(), [] {}, QString()));
    } else {
        view->nextTutorialsGroup()->setVisible(true);
        view->nextTutorialsGroup()->raise();
    }
    // The balloon goes on moving under the dimming: its repaints must stay beneath it too.
    for (int i = 0; i < 10; ++i) {
        // Ten rounds of 20 ms move the balloon on, and the short real wait in each lets the window
        // paint the new state.
        m_time->advance(20);
        QTest::qWait(5);
    }
    // Two pictures of the same moment: the first is what stands on the display after the partial
    // repaints, the second is drawn afresh from the widgets. A balloon that repaints itself above
    // the dimming might show in the first alone.
    const QImage screen = m_app->screen()->grabWindow(m_app->winId()).toImage();
    const QImage drawn = m_app->grab().toImage();
    if (share) {
        // Closed before the checks, because a failing check leaves the function at once and would
        // leave the dialog open.
        services::ShareDialog::closeDialog();
    }
    // Inside the balloon and on the bare canvas the same white lies under the same dimming.
    const QPointF inside = tutorial.base().transform().map(QPointF(110, 90));
    const QPoint at = view->tutorialWidget()->mapTo(m_app.get(), inside.toPoint());
    const QPoint bare = view->tutorialWidget()->mapTo(
        m_app.get(), tutorial.base().transform().map(QPointF(280, 120)).toPoint());
    for (const QImage* image : {&screen, &drawn}) {
        const QColor dimmed = image->pixelColor(bare);
        // White has a lightness of 255, so a value below 230 shows that there is dimming at all.
        // Without this check two undimmed whites would be equal and pass.
        QVERIFY2(dimmed.lightness() < 230, qPrintable(dimmed.name()));
        QCOMPARE(image->pixelColor(at).name(), dimmed.name());
    }
}

void tst_TutorialView::enteringTheDisplayWaitsForTheScreen_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("turned");
    QTest::newRow("an upright screen is turned once shown") << QSize(400, 600) << true;
    QTest::newRow("a wide screen is left as it is") << QSize(960, 640) << false;
}

void tst_TutorialView::enteringTheDisplayWaitsForTheScreen()
{
    QFETCH(QSize, window);
    QFETCH(bool, turned);
    auto& runtime = platform::device::Runtime::instance();
    // The runtime is shared by all screens, so both settings are put into a known state that
    // differs from what a turned screen ends with.
    runtime.setFullScreen(false);
    runtime.setAspectRatio(platform::device::Runtime::AspectRatio::Portrait);
    // Hidden before the screen is pushed, so the pushed view finds itself in a window that is not
    // on the display.
    m_app->hide();
    m_app->resize(window);
    push(recordFromServer("2003"));
    m_time->advance(100);
    QVERIFY2(!runtime.isFullScreen(), "nothing changes while the screen is not on the display");

    m_app->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    // The change comes on a timer after the window is shown, so virtual time has to move before it
    // can be seen.
    m_time->advance(20);
    // The wide window keeps the portrait setting made above: the screen leaves the display alone
    // when the shape already suits it.
    QCOMPARE(runtime.isFullScreen(), turned);
    QCOMPARE(runtime.aspectRatio(), turned ? platform::device::Runtime::AspectRatio::Landscape
                                           : platform::device::Runtime::AspectRatio::Portrait);
}

void tst_TutorialView::aDeepLinkRefusedForItsTokenAsksOnceWithANewOne()
{
    // A token the site no longer takes (as after the site was restarted).
    shell::Config::getInstance().setApiToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://2003")});
    QVERIFY(runUntil(*m_time, [&] { return pushed.count() == 1; }));
    // Three calls: the details refused, a new token, and the details again. The push can be seen
    // before the last line is logged, hence the wait.
    QVERIFY(waitForDeepLinkCalls(3));
    QCOMPARE(deepLinkCalls(m_server->requestLog()),
             QStringList({"/api.php drawings.getTutorialDetails", "/token.php",
                          "/api.php drawings.getTutorialDetails"}));
    auto* view = qobject_cast<TutorialView*>(m_app->mainNav()->activeView());
    QVERIFY(view);
    // The record is read from the data the screen was pushed with, so it is the deep link's answer
    // itself that is checked, not something loaded later.
    QCOMPARE(view->data().toMap().value("tutorialObj").value<catalogue::OutputPtr>()->video_id(),
             std::optional<QString>("2003"));
    QVERIFY(waitForFirstRender(view));
}

void tst_TutorialView::aSiteThatRefusesEveryTokenOpensTheDeepLinkOnce()
{
    testsupport::TestHttpServer site;
    site.route("/token.php", testsupport::CannedReply::text(R"({"token":"t2"})"));
    site.route("/api.php", testsupport::CannedReply::text(R"({"output":{"error_id":)"
                                                          R"("api.invalid_token",)"
                                                          R"("error_message":"Invalid token"}})"));
    shell::DeploymentSettings settings;
    settings.SITE_URL = site.root();
    settings.API_KEY = apiKey();
    shell::Config::setDeployment(settings);
    // A token is held from the start, so the first details request goes out with it and the one
    // token request counted below can only come from the refusal.
    shell::Config::getInstance().setApiToken(QStringLiteral("t1"));
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://2003")});
    // One new token, then the error record goes to the tutorial screen, which says so.
    QVERIFY(runUntil(*m_time, [&] { return pushed.count() == 1; }));
    // Time for a second round: if each refusal led to a new token, the counts below would go on
    // rising during this wait.
    QTest::qWait(200);
    m_time->advance(100);
    QCOMPARE(site.count("/token.php"), 1);
    int details = 0;
    for (const testsupport::ReceivedRequest& request : site.requests()) {
        // The comparison adds 1 or 0. Counting by method leaves out other calls to the same
        // address, and a request without a method counts as 0.
        details += request.queryValue("method") == QStringLiteral("drawings.getTutorialDetails");
    }
    QCOMPARE(details, 2);
    QCOMPARE(pushed.count(), 1);
    QVERIFY(m_state->alertMessage().startsWith(TutorialView::NO_XML_FILE_MESSAGE));
}

QTEST_MAIN(tst_TutorialView)
#include "tst_TutorialView.moc"
