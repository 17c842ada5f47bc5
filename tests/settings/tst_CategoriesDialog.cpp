/*
 * Opens the categories dialog against a catalogue server process, and in one test against a local
 * server with canned replies, and checks what it lists. A test calls showDialog, waits until
 * isLoading turns false, then compares the records, the list widget and the request log. Config,
 * its store and the server process serve the whole run, so a token obtained in one test can still
 * be there in the next. init points the site back at the catalogue server and empties the log;
 * cleanup closes the dialog before its screen goes.
 */
#include "CatalogueServerProcess.h"
#include "DialogScreen.h"
#include "TestHttpServer.h"

#include "browse/CategoriesDialog.h"
#include "catalogue/Output.h"
#include "catalogue/OutputList.h"
#include "catalogue/TokenRequest.h"
#include "platform/device/Runtime.h"
#include "platform/store/PersistentStore.h"
#include "platform/ui/List.h"
#include "shell/Config.h"

#include <QTemporaryDir>

using browse::CategoriesDialog;
using platform::device::Runtime;
using platform::ui::PopUpManager;
using shell::Config;
using testsupport::CannedReply;

// QTest keeps a CannedReply in a data column, which needs the type known to the meta-type system.
// The macro has to stand at global scope.
Q_DECLARE_METATYPE(CannedReply)

namespace {

// A null list gives no names, just as an empty one does, so tests that must tell the two apart
// check the pointer as well. A record without a name shows up as "(none)" and would fail a
// comparison instead of vanishing.
QStringList namesOf(const catalogue::OutputListPtr& list)
{
    QStringList names;
    if (list) {
        for (const catalogue::OutputPtr& record : list->source()) {
            names << record->name().value_or(QStringLiteral("(none)"));
        }
    }
    return names;
}

// Changes two fields on a copy of the deployment and sets the copy back, so the other settings
// keep their values.
void useSite(const QString& root)
{
    shell::DeploymentSettings settings = Config::deployment();
    settings.SITE_URL = root;
    settings.API_KEY = testsupport::CatalogueServerProcess::fixtureApiKey();
    Config::setDeployment(settings);
}

} // namespace

class tst_CategoriesDialog final : public QObject {
    Q_OBJECT

private:
    // Declared before the store, and so destroyed after it: the database is closed before its
    // directory is removed.
    QTemporaryDir m_data;
    std::unique_ptr<platform::store::PersistentStore> m_store;
    testsupport::CatalogueServerProcess m_server;
    std::unique_ptr<DialogScreen> m_screen;

    // The categories requests the catalogue server has seen.
    int categoriesRequests()
    {
        int count = 0;
        for (const QJsonObject& line : m_server.requestLog()) {
            // The comparison binds tighter than +=, so a matching log line adds 1 and another adds
            // 0.
            count += line.value("params").toObject().value("method").toString() ==
                     CategoriesDialog::GET_CATEGORIES;
        }
        return count;
    }

    // A failed check in here returns from this helper, not from the test that called it. The
    // request for the token goes to the same server, so a test that reads the log afterwards
    // clears it first.
    void holdAToken()
    {
        catalogue::TokenRequest request(Config::getInstance());
        bool done = false;
        request.getToken([&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(Config::getInstance().apiToken());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        Runtime::instance().setStorageDir(m_data.path());
        m_store = std::make_unique<platform::store::PersistentStore>(m_data.filePath("s.sqlite"));
        Config::setInstance(std::make_unique<Config>(*m_store));
        QVERIFY2(m_server.start(), qPrintable(m_server.failure()));
    }

    void init()
    {
        useSite(m_server.origin());
        m_screen = std::make_unique<DialogScreen>();
        QVERIFY(m_screen->exposed());
        m_server.clearLog();
    }

    void cleanup()
    {
        CategoriesDialog::closeDialog();
        // deleteLater waits for the event loop, which may not run between two tests. Sending the
        // deferred deletes here destroys the dialog while its screen still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_screen.reset();
    }

    void itListsTheCategoriesAllFirst()
    {
        holdAToken();
        m_server.clearLog();
        CategoriesDialog* dialog = CategoriesDialog::showDialog({});
        QVERIFY(dialog);
        // No event has been processed since the dialog opened, so the reply cannot have been
        // handled yet.
        QVERIFY(dialog->isLoading());
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(namesOf(dialog->categories()),
                 (QStringList{"ALL", "Animals", "Cartoons", "Lettering"}));
        const catalogue::OutputPtr all = dialog->categories()->getItemAt(0);
        // The server supplies three categories and the dialog puts "ALL" with the id "-1" in
        // front, which makes the four rows counted below.
        QCOMPARE(all->category_id(), std::optional<QString>("-1"));
        QVERIFY(!all->icon());
        for (const catalogue::OutputPtr& record : dialog->categories()->source()) {
            QVERIFY(!record->selected());
        }
        auto* list = dialog->findChild<platform::ui::List*>("categoriesList");
        QCOMPARE(list->count(), 4);
        QCOMPARE(categoriesRequests(), 1);
        const QJsonObject params = m_server.requestLog().first().value("params").toObject();
        // The log shows a token that was sent as "***". A request without one is logged with an
        // empty string, as the test without a token shows.
        QCOMPARE(params.value("token").toString(), QStringLiteral("***"));
    }

    void itIsModalTheSizeItSaysAndNotCentred()
    {
        CategoriesDialog* dialog = CategoriesDialog::showDialog({});
        QCOMPARE(dialog->size(), QSize(320, 460));
        QVERIFY(PopUpManager::isModal(dialog));
        QCOMPARE(m_screen->covers(), 1);
        QVERIFY(!centredOver(inWindow(dialog), inWindow(m_screen->window.get())));
        QVERIFY(dialog->testAttribute(Qt::WA_TranslucentBackground));
        // Lets the request end within this test, before cleanup closes the dialog and the next
        // init clears the log.
        QTRY_VERIFY(!dialog->isLoading());
    }

    void aSecondShowWhileOpenOnlyTakesTheNewHandler()
    {
        int first = 0;
        int second = 0;
        CategoriesDialog* dialog = CategoriesDialog::showDialog([&] { ++first; });
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(CategoriesDialog::showDialog([&] { ++second; }), dialog);
        // A request that must not happen cannot be waited for, so a wrong second one gets 100 ms
        // to reach the log.
        QTest::qWait(100);
        QCOMPARE(categoriesRequests(), 1);
        dialog->doneHandler()();
        QCOMPARE(second, 1);
        QCOMPARE(first, 0);
    }

    void tappingARowChoosesNothing()
    {
        holdAToken();
        // "7" is a marker: if a tap on a row chose that category, the stored id would change.
        Config::getInstance().setSelectedCategoryId(QStringLiteral("7"));
        int done = 0;
        CategoriesDialog* dialog = CategoriesDialog::showDialog([&] { ++done; });
        // Before the reply the names are empty, so waiting for four of them also waits for the
        // load.
        QTRY_COMPARE(namesOf(dialog->categories()).size(), 4);
        auto* list = dialog->findChild<platform::ui::List*>("categoriesList");
        for (int row : {0, 1}) {
            // Row 1 spans from one row height to two, and the tap lands in its middle.
            const QRect rect =
                QRect(0, row * list->rowHeight(), list->viewport()->width(), list->rowHeight());
            m_screen->finger->tap(list->viewport(), rect.center());
        }
        m_screen->tapOn(dialog);
        QCOMPARE(Config::getInstance().selectedCategoryId(), QStringLiteral("7"));
        QCOMPARE(CategoriesDialog::dialog(), dialog);
        QCOMPARE(done, 0);
        QCOMPARE(m_screen->tapsBeneath->count(), 0);
    }

    void closingDropsItAndTheNextOneLoadsAgain()
    {
        CategoriesDialog* dialog = CategoriesDialog::showDialog({});
        QTRY_VERIFY(!dialog->isLoading());
        // A QPointer turns null when its object is destroyed. The dialog stops being the current
        // one at once, but the object lives until the deferred delete below.
        QPointer<CategoriesDialog> gone(dialog);
        m_screen->tapOn(dialog->findChild<QAbstractButton*>("closeButton"));
        QVERIFY(CategoriesDialog::dialog() == nullptr);
        QCOMPARE(m_screen->covers(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());

        CategoriesDialog* again = CategoriesDialog::showDialog({});
        QVERIFY(again->isLoading());
        QVERIFY(!again->categories());
        QTRY_VERIFY(!again->isLoading());
        QCOMPARE(categoriesRequests(), 2);
        QCOMPARE(namesOf(again->categories()).size(), 4);
    }

    void withoutATokenTheRequestGoesOutEmpty()
    {
        Config::getInstance().setApiToken(std::nullopt);
        CategoriesDialog* dialog = CategoriesDialog::showDialog({});
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(categoriesRequests(), 1);
        QCOMPARE(m_server.requestLog().size(), 1); // no token request first
        // The token must be present as an empty string; a missing key would be undefined and
        // compare unequal.
        QCOMPARE(m_server.requestLog().first().value("params").toObject().value("token"),
                 QJsonValue(QString()));
        // The catalogue refuses it: the list stays empty.
        QVERIFY(!dialog->categories());
        QCOMPARE(dialog->findChild<platform::ui::List*>("categoriesList")->count(), 0);
    }

    // A reply that is a JSON object without a list still gives the "ALL" row, while a failed or
    // unreadable one gives no row at all. In the last case six items shrink to "Animals": the four
    // that are no objects and the record with an id but no name are left out.
    void repliesThatAreNoList_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a list without output")
            << CannedReply::text(R"({"api": {"total": 0}})") << QStringList{"ALL"};
        QTest::newRow("an HTTP error") << CannedReply::statusOnly(500) << QStringList{};
        QTest::newRow("not JSON") << CannedReply::text("<html>") << QStringList{};
        // Items that are no objects come as records without fields: no blank row for them.
        QTest::newRow("items that are no objects")
            << CannedReply::text(R"({"output":[1,"two",null,[],)"
                                 R"({"category_id":"9","name":"Animals"},{"category_id":"10"}]})")
            << QStringList{"ALL", "Animals"};
    }

    void repliesThatAreNoList()
    {
        QFETCH(CannedReply, reply);
        QFETCH(QStringList, names);
        // This server lives as long as the test function, and init sets the site back before the
        // next row runs.
        testsupport::TestHttpServer site;
        site.route("/api.php", reply);
        useSite(site.root());
        CategoriesDialog* dialog = CategoriesDialog::showDialog({});
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(namesOf(dialog->categories()), names);
        QCOMPARE(dialog->findChild<platform::ui::List*>("categoriesList")->count(), names.size());
        // One request, so a failed reply is not asked for again.
        QCOMPARE(site.count("/api.php"), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(tst_CategoriesDialog)
#include "tst_CategoriesDialog.moc"
