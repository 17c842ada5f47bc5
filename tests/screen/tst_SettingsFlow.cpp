/*
 * Drives the browse screens against a local catalogue server and checks both the rows shown and
 * the requests that the server logged. One catalogue of twelve tutorials and one server process
 * are set up once and shared, while each test starts its own app through start(). A test then
 * waits for the first page, taps through the dialog or a search, and reads the log, which it
 * clears just before the step it wants to measure. The dialog, the platform version and the
 * keyword filter are process-wide, so cleanup() resets them between tests.
 */
#include "BrowseFixture.h"

#include "browse/FilterUtil.h"
#include "browse/SettingsDialog.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/PressFeedback.h"
#include "shell/Constants.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace browsefixture;
using browse::SearchByTermView;
using browse::SettingsDialog;
using shell::Config;
using shell::Constants;

// The settings dialog as the catalogue screens use it, and the keyword filter of the keyword
// results: a person changes the level and the order and sees the list follow.
class tst_SettingsFlow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<BrowseCatalogue> m_catalogue;
    QString m_folder;
    // Declared last and so destroyed first: the server goes before the catalogue whose written
    // folder it was started on.
    std::unique_ptr<testsupport::CatalogueServerProcess> m_server;

    // Builds an app on the test server. The keyword address and the platform are set before
    // complete(), so they are in place for whatever it starts. An empty platform keeps the current
    // one, which cleanup() has put back to the desktop value.
    std::unique_ptr<BrowseApp> start(const QString& platform = {})
    {
        m_server->clearLog();
        auto run = std::make_unique<BrowseApp>(m_server->origin());
        shell::DeploymentSettings settings = Config::deployment();
        settings.EXCLUDED_KEYWORDS_URL = m_server->origin() + "/excluded-keywords.xml";
        Config::setDeployment(settings);
        if (!platform.isEmpty()) {
            platform::device::Runtime::instance().setPlatformVersion(platform);
        }
        run->complete();
        return run;
    }

    // The count includes the loading row that stands at the end while more pages may follow: a
    // full page of 10 tutorials gives 11 rows. That row stays when no request is running, hence
    // the separate isListLoading() check.
    static bool waitForRows(BrowseApp& run, browse::TutorialListScreen& screen, int count)
    {
        return QTest::qWaitFor(
            [&] { return screen.rows().size() == count && !screen.isListLoading(); }, 10000);
    }

    // Returns the shared dialog, or null if the tap did not leave it visible. The caller does not
    // own it.
    static SettingsDialog* openSettings(BrowseApp& run, browse::TutorialListScreen& screen)
    {
        run.tap(screen.settingsButton());
        SettingsDialog* dialog = SettingsDialog::dialog();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }

    // Finds the control by its object name, so renaming one in the dialog breaks these tests.
    // QVERIFY2 returns from this helper only: the failure is recorded, but the calling test goes
    // on.
    static void tapIn(BrowseApp& run, SettingsDialog* dialog, const char* name)
    {
        auto* control = dialog->findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY2(control, name);
        run.tap(control);
    }

    // Pushes the keyword results for text from the catalogue screen.
    static SearchByTermView* searchFor(BrowseApp& run, const QString& text)
    {
        run.tap(run.search().searchButton());
        run.search().searchTextField()->setText(text);
        QTest::keyClick(run.search().searchTextField(), Qt::Key_Return);
        SearchByTermView* results = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                results = qobject_cast<SearchByTermView*>(run.app->mainNav()->activeView());
                return results != nullptr;
            },
            5000);
        // Still null if no keyword results became the active view within 5 seconds, so callers
        // must check it.
        return results;
    }

private slots:
    void initTestCase()
    {
        m_catalogue = std::make_unique<BrowseCatalogue>(10);
        m_catalogue->addCategory("9", "Animals");
        // Every third tutorial is Advanced (3, 6, 9 and 12) and views rise with the number, so
        // sorting by most viewed reverses the order they were added in.
        for (int i = 1; i <= 12; ++i) {
            SampleTutorial tutorial;
            tutorial.id = QString::number(7000 + i);
            tutorial.title = QStringLiteral("Cat %1").arg(i);
            tutorial.categoryId = "9";
            tutorial.level = i % 3 == 0 ? "Advanced" : "Beginner";
            tutorial.views = i * 10;
            m_catalogue->add(tutorial);
        }
        m_folder = m_catalogue->write();
        // Written after write(), since QFile::open creates the file but not its folder. The one
        // keyword is in capitals, unlike the titles, so a match has to ignore case.
        QFile list(m_folder + "/site/excluded-keywords.xml");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("<keywords><keyword>CAT 1</keyword></keywords>");
        list.close();
        m_server = std::make_unique<testsupport::CatalogueServerProcess>(m_folder, apiKey());
        QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    }

    // Qt Test runs this after each test and each data row, even a failed one, so a changed
    // platform or loaded keywords do not leak into the next.
    void cleanup()
    {
        SettingsDialog::closeDialog();
        platform::device::Runtime::instance().setPlatformVersion(
            platform::device::Runtime::desktopPlatformVersion());
        browse::FilterUtil::setInstance(nullptr);
    }

    void doneRestartsTheCatalogueWithTheChosenLevelAndOrder()
    {
        auto run = start();
        QVERIFY(waitForRows(*run, run->search(), 11));
        SettingsDialog* dialog = openSettings(*run, run->search());
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QRadioButton*>("levelGroupAll")->isChecked());

        m_server->clearLog();
        tapIn(*run, dialog, "levelGroupAdvanced");
        tapIn(*run, dialog, "sortByViewed");
        // The choice reaches Config at the tap itself; Done only triggers the reload.
        QCOMPARE(Config::getInstance().level(), Constants::LEVEL_ADVANCED);
        QCOMPARE(Config::getInstance().sortBy(), Constants::SORT_BY_MOST_VIEWED);
        QCOMPARE(m_server->requestLog().size(), 0); // nothing reloads before Done
        tapIn(*run, dialog, "done");
        QVERIFY(!dialog->isVisible());

        // Four tutorials: with the loading row they do not fill the view, so page 2 is asked
        // for at once, and its empty reply ends the list.
        QVERIFY(QTest::qWaitFor([&] { return run->search().noMoreResults(); }, 10000));
        const QList<QJsonObject> pages =
            apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory");
        QCOMPARE(pages.size(), 2);
        // Compares the whole object, so an extra or missing parameter fails too. The log shows the
        // token masked.
        QCOMPARE(pages.first(), (QJsonObject{{"method", "drawings.getTutorialsByCategory"},
                                             {"token", "***"},
                                             {"page", "1"},
                                             {"most_viewed", "1"},
                                             {"level", "Advanced"}}));
        QCOMPARE(pages.last().value("page").toString(), QString("2"));
        // The Advanced tutorials by views: 120, 90, 60, 30.
        QCOMPARE(run->titles(), (QStringList{"Cat 12", "Cat 9", "Cat 6", "Cat 3"}));
        QCOMPARE(run->search().sortButtonBar()->selectedIndex(), 1);
    }

    // Cancel closes the dialog without undoing the level already stored in Config. The rows on
    // screen stay, and the new level first shows in the request for page 2.
    void cancelKeepsTheChoiceForTheNextRequestButReloadsNothing()
    {
        auto run = start();
        QVERIFY(waitForRows(*run, run->search(), 11));
        const QStringList before = run->titles();
        SettingsDialog* dialog = openSettings(*run, run->search());
        QVERIFY(dialog);
        m_server->clearLog();
        tapIn(*run, dialog, "levelGroupBeginner");
        tapIn(*run, dialog, "cancel");
        // Nothing signals that a reload did not happen, so this leaves time for an unwanted
        // request to reach the log.
        QTest::qWait(200);
        QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 0);
        QCOMPARE(run->titles(), before);

        // The next page is asked for with the new level.
        run->scrollToEnd(run->list());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory")
                            .isEmpty();
            },
            10000));
        const QJsonObject page =
            apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").first();
        QCOMPARE(page.value("page").toString(), QString("2"));
        QCOMPARE(page.value("level").toString(), QString("Beginner"));
    }

    // Both screens use the same dialog, so Done must act on the screen that opened it last.
    // Opening it from the catalogue first would expose a link left over from that screen as a
    // getTutorialsByCategory call.
    void doneOnTheKeywordResultsRestartsTheSearchNotTheCatalogue()
    {
        auto run = start();
        QVERIFY(waitForRows(*run, run->search(), 11));
        // Opened from the catalogue first, then from the keyword results.
        SettingsDialog* dialog = openSettings(*run, run->search());
        QVERIFY(dialog);
        tapIn(*run, dialog, "cancel");
        SearchByTermView* results = searchFor(*run, "Cat");
        QVERIFY(results);
        QVERIFY(waitForRows(*run, *results, 11));

        dialog = openSettings(*run, *results);
        QVERIFY(dialog);
        m_server->clearLog();
        tapIn(*run, dialog, "sortByDiscussed");
        tapIn(*run, dialog, "done");
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Both conditions are needed: before the request goes out the list is not loading
                // either, so that check alone could pass too early.
                return !apiCalls(m_server->requestLog(), "drawings.searchTutorials").isEmpty() &&
                       !results->isListLoading();
            },
            10000));
        const QList<QJsonObject> searches =
            apiCalls(m_server->requestLog(), "drawings.searchTutorials");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().value("keyword").toString(), QString("Cat"));
        QCOMPARE(searches.first().value("page").toString(), QString("1"));
        QCOMPARE(searches.first().value("most_commented").toString(), QString("1"));
        QCOMPARE(apiCalls(m_server->requestLog(), "drawings.getTutorialsByCategory").size(), 0);
        QCOMPARE(results->sortButtonBar()->selectedIndex(), 2);
    }

    // The catalogue's settings button dims while pressed; that of the keyword results does not.
    void onlyTheCataloguesSettingsButtonGivesPressFeedback()
    {
        using platform::ui::PressFeedback;
        auto run = start();
        QVERIFY(waitForRows(*run, run->search(), 11));
        Finger finger(run->app.get());
        QPushButton* button = run->search().settingsButton();
        const QPoint centre = button->rect().center();
        // 300 pixels below the centre is off the button, so letting go there does not count as a
        // click and no dialog opens.
        const QPoint away = centre + QPoint(0, 300);
        finger.press(button, centre);
        QCOMPARE(PressFeedback::opacity(button), PressFeedback::PRESSED_OPACITY);
        finger.moveTo(button, away);
        QCOMPARE(PressFeedback::opacity(button), 1.0);
        finger.release(button, away);

        SearchByTermView* results = searchFor(*run, "Cat");
        QVERIFY(results);
        QVERIFY(waitForRows(*run, *results, 11));
        button = results->settingsButton();
        finger.press(button, centre);
        QCOMPARE(PressFeedback::opacity(button), 1.0);
        finger.moveTo(button, away);
        finger.release(button, away);
        // dialog() may be null if no dialog has been created, which is as good here as a hidden
        // one.
        QVERIFY(!SettingsDialog::dialog() || !SettingsDialog::dialog()->isVisible());
    }

    void onIosKeywordResultsLeaveOutExcludedTitles_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("titles");
        const QStringList all{"Cat 1", "Cat 2", "Cat 3", "Cat 4", "Cat 5",
                              "Cat 6", "Cat 7", "Cat 8", "Cat 9", "Cat 10"};
        // "CAT 1" matches any part of a title, so Cat 10 goes as well as Cat 1. The first page
        // shrinks from 10 to 8 titles and is not topped up from page 2; the loading row makes 9.
        QTest::newRow("iOS") << "IOS 7.1"
                             << QStringList{"Cat 2", "Cat 3", "Cat 4", "Cat 5",    "Cat 6",
                                            "Cat 7", "Cat 8", "Cat 9", "<loading>"};
        QTest::newRow("Android") << "AND 4.4" << (QStringList(all) << "<loading>");
    }

    void onIosKeywordResultsLeaveOutExcludedTitles()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, titles);
        auto run = start(platform);
        const bool ios = platform.startsWith("IOS");
        // On iOS this waits for the keywords to arrive, as a search answered earlier could show
        // unfiltered rows. On Android it holds as long as none are loaded.
        QVERIFY(QTest::qWaitFor(
            [&] { return browse::FilterUtil::getInstance().excludedKeywords().has_value() == ios; },
            5000));
        // The catalogue itself is never filtered.
        QVERIFY(waitForRows(*run, run->search(), 11));
        // Cat 1 would be the first title to go if the filter reached the catalogue.
        QCOMPARE(run->titles().first(), QString("Cat 1"));

        SearchByTermView* results = searchFor(*run, "cat");
        QVERIFY(results);
        QVERIFY(QTest::qWaitFor([&] { return results->rows().size() == titles.size(); }, 10000));
        QStringList shown;
        for (const auto& record : results->rows()) {
            // The loading row is given a marker instead of a title, so the comparison also checks
            // that it comes last.
            shown << (record->isLoading() ? QStringLiteral("<loading>") : titleOf(record));
        }
        QCOMPARE(shown, titles);
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_SettingsFlow)
#include "tst_SettingsFlow.moc"
