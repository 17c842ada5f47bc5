/*
 * Checks how FilterUtil turns an XML keyword document into a list and uses that list to drop
 * tutorial records by title. The parsing tests call readKeywords directly; the others serve a
 * document over HTTP, call fetchKeywords and wait for keywordsChanged before they filter. A
 * missing list and an empty one are kept apart throughout: the first means no document was
 * accepted, the second a valid document without keywords, and both let the items pass. The address
 * of the document is global deployment state, so a test sets it before it fetches.
 */
#include "CatalogueServerProcess.h"
#include "TestHttpServer.h"

#include "browse/FilterUtil.h"
#include "shell/Config.h"

#include <QSignalSpy>
#include <QTest>

using browse::FilterUtil;
using testsupport::CannedReply;

namespace {

// The ids count up from 1, taken from the size before the append: "Dog", "Owl" get "1" and "2".
// Records with equal titles therefore still differ.
QJsonArray tutorials(const QStringList& titles)
{
    QJsonArray list;
    for (const QString& title : titles) {
        list.append(QJsonObject{{"video_id", QString::number(list.size() + 1)}, {"title", title}});
    }
    return list;
}

QStringList titlesOf(const QJsonArray& list)
{
    QStringList titles;
    for (const QJsonValue& record : list) {
        // A title that is missing or no string reads as "(none)", so it cannot be mistaken for an
        // empty title.
        titles << record.toObject().value("title").toString(QStringLiteral("(none)"));
    }
    return titles;
}

// Keywords go in as they are, without escaping, so a caller must not pass markup characters such
// as & or <.
QString listDocument(const QStringList& keywords)
{
    QString document = QStringLiteral("<?xml version=\"1.0\"?>\n<keywords>\n");
    for (const QString& keyword : keywords) {
        document += QStringLiteral("  <keyword>%1</keyword>\n").arg(keyword);
    }
    return document + QStringLiteral("</keywords>\n");
}

// The setting is global and outlives the test. A FilterUtil that is to fetch from a test's own
// server needs this call first.
void pointListAt(const QString& url)
{
    shell::DeploymentSettings settings = shell::Config::deployment();
    settings.EXCLUDED_KEYWORDS_URL = url;
    shell::Config::setDeployment(settings);
}

// Fetches and waits until the server has answered and the reply was handled (a fault leaves no
// other trace). A closed connection is tried once more by the network stack.
void fetchAndSettle(FilterUtil& filter, testsupport::TestHttpServer& server)
{
    // The count is compared with its earlier value because the same server may already have
    // answered a fetch; a plain check for one request would then pass at once.
    const int before = server.count(QStringLiteral("/excluded-keywords.xml"));
    filter.fetchKeywords();
    QTRY_VERIFY(server.count(QStringLiteral("/excluded-keywords.xml")) > before);
    QTest::qWait(300);
}

} // namespace

using Keywords = std::optional<QStringList>;
// Keywords() holds no value and stands for a rejected document, while Keywords(QStringList()) is
// an accepted one without keywords. The test data depends on that difference.
Q_DECLARE_METATYPE(Keywords)
Q_DECLARE_METATYPE(CannedReply)

class tst_FilterUtil final : public QObject {
    Q_OBJECT

private slots:
    void theListIsTheRootsKeywordChildrenLowerCasedAndTrimmed_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<Keywords>("keywords");

        QTest::newRow("the list document")
            << listDocument({"robot", "Monster"}) << Keywords(QStringList{"robot", "monster"});
        QTest::newRow("white space at either end")
            << "<k><keyword>\n   Big Cat \t</keyword></k>" << Keywords(QStringList{"big cat"});
        // An empty element counts as a keyword and stays in the list as an empty string; it is not
        // skipped.
        QTest::newRow("an empty keyword") << "<k><keyword/></k>" << Keywords(QStringList{""});
        QTest::newRow("a root of any name, other children and deeper keywords ignored")
            << "<list><keyword>a</keyword><other><keyword>deep</keyword></other>"
               "<keyword lang=\"en\">B</keyword>text</list>"
            << Keywords(QStringList{"a", "b"});
        QTest::newRow("keywords in a namespace do not count")
            << "<k xmlns:n=\"urn:n\"><n:keyword>x</n:keyword><keyword>y</keyword></k>"
            << Keywords(QStringList{"y"});
        // The default namespace also applies to the child, so this keyword element is no longer
        // the plain name that counts.
        QTest::newRow("under a default namespace nothing counts")
            << "<k xmlns=\"urn:n\"><keyword>x</keyword></k>" << Keywords(QStringList());
        // The entity and the character data join into one text, "Tom & <Jerry>", which is then
        // lower-cased.
        QTest::newRow("entities and character data")
            << "<k><keyword>Tom &amp; <![CDATA[<Jerry>]]></keyword></k>"
            << Keywords(QStringList{"tom & <jerry>"});
        QTest::newRow("no keyword children") << "<k/>" << Keywords(QStringList());

        QTest::newRow("plain text") << "robot, monster" << Keywords();
        QTest::newRow("empty reply") << "" << Keywords();
        QTest::newRow("JSON") << R"({"keyword": "robot"})" << Keywords();
        // The document has to be well formed to its end: the complete keyword before the break is
        // not kept.
        QTest::newRow("truncated") << "<k><keyword>a</keyword>" << Keywords();
        QTest::newRow("mismatched tags") << "<k><keyword>a</k></keyword>" << Keywords();
        QTest::newRow("two roots") << "<k/><k/>" << Keywords();
    }

    void theListIsTheRootsKeywordChildrenLowerCasedAndTrimmed()
    {
        QFETCH(QString, document);
        QFETCH(Keywords, keywords);
        QCOMPARE(FilterUtil::readKeywords(document), keywords);
    }

    // Before a fetch there is no list, and filterTutorials gives back an equal array, with the
    // same records in the same order.
    void withoutAListTheVeryItemsPass()
    {
        FilterUtil filter;
        QVERIFY(!filter.excludedKeywords());
        const QJsonArray items = tutorials({"Grumpy Robot", "Sleepy Cat"});
        QCOMPARE(filter.filterTutorials(items), items);
        QVERIFY(!filter.containsKeyword(QStringLiteral("Grumpy Robot")));
    }

    void titlesHoldingAKeywordAreLeftOut_data()
    {
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("kept");

        // The match is a substring, not a word: "Concatenate" holds "cat" after its first three
        // letters and is dropped along with "CAT SKETCH".
        QTest::newRow("a keyword in capitals in the title")
            << QStringList{"Cat"} << QStringList{"CAT SKETCH", "Dog", "Concatenate"}
            << QStringList{"Dog"};
        // An empty string is contained in any text, even in the empty title, so nothing is left.
        QTest::newRow("an empty keyword removes every item")
            << QStringList{""} << QStringList{"Dog", "Owl", ""} << QStringList{};
        QTest::newRow("an empty list gives an empty list")
            << QStringList{"cat"} << QStringList{} << QStringList{};
        QTest::newRow("a document without keywords lets all pass")
            << QStringList{} << QStringList{"Dog", "Owl"} << QStringList{"Dog", "Owl"};
        QTest::newRow("order kept, an item matching twice dropped once")
            << QStringList{"robot", "grumpy"} << QStringList{"Owl", "Grumpy Robot", "Dog", "robot"}
            << QStringList{"Owl", "Dog"};
        // "Big dog, cat" holds both words but not "big cat" in one piece, so it stays.
        QTest::newRow("a phrase, not its words")
            << QStringList{"big cat"} << QStringList{"Big Cat Nap", "Big dog, cat"}
            << QStringList{"Big dog, cat"};
        QTest::newRow("non-Latin case")
            << QStringList{"ÉTÉ"} << QStringList{"un été bleu", "winter"} << QStringList{"winter"};
    }

    // Goes the whole way from the served document through the fetch to the filter, so the keywords
    // are lower-cased by the parser before they meet the titles.
    void titlesHoldingAKeywordAreLeftOut()
    {
        QFETCH(QStringList, keywords);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, kept);

        testsupport::TestHttpServer server;
        server.route("/excluded-keywords.xml", CannedReply::text(listDocument(keywords)));
        pointListAt(server.url("/excluded-keywords.xml").toString());
        FilterUtil filter;
        // The spy is connected before the fetch, so the signal cannot be missed. It is also
        // expected for a document without keywords, as one of the rows serves.
        QSignalSpy changed(&filter, &FilterUtil::keywordsChanged);
        filter.fetchKeywords();
        QTRY_COMPARE(changed.count(), 1);

        const QJsonArray items = tutorials(titles);
        const QJsonArray passed = filter.filterTutorials(items);
        QCOMPARE(titlesOf(passed), kept);
        // The records pass whole.
        for (const QJsonValue& record : passed) {
            // contains compares the whole value, so a record that lost its video_id on the way
            // would fail.
            QVERIFY(items.contains(record));
        }
    }

    // The empty keyword would remove any record with a text title. That these four pass shows that
    // a missing title, a number, a bare string and null are not matched against the keywords.
    void aRecordWithoutATextTitlePasses()
    {
        testsupport::TestHttpServer server;
        server.route("/excluded-keywords.xml", CannedReply::text(listDocument({""})));
        pointListAt(server.url("/excluded-keywords.xml").toString());
        FilterUtil filter;
        QSignalSpy changed(&filter, &FilterUtil::keywordsChanged);
        filter.fetchKeywords();
        QTRY_COMPARE(changed.count(), 1);
        const QJsonArray odd{QJsonObject{{"video_id", "1"}}, QJsonObject{{"title", 7}}, "text",
                             QJsonValue()};
        QCOMPARE(filter.filterTutorials(odd), odd);
    }

    void theCatalogueServersListFilters()
    {
        testsupport::CatalogueServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.failure()));
        pointListAt(server.origin() + QStringLiteral("/excluded-keywords.xml"));
        FilterUtil filter;
        QSignalSpy changed(&filter, &FilterUtil::keywordsChanged);
        filter.fetchKeywords();
        QTRY_COMPARE(changed.count(), 1);
        // The server's own list holds this single keyword, so of the two titles below just "Grumpy
        // Robot" goes.
        QCOMPARE(filter.excludedKeywords(), Keywords(QStringList{"robot"}));
        QCOMPARE(titlesOf(filter.filterTutorials(tutorials({"Sleepy Cat", "Grumpy Robot"}))),
                 QStringList{"Sleepy Cat"});
        QCOMPARE(server.requestLog().size(), 1);
        QCOMPARE(server.requestLog().first().value("http").toString(), QStringLiteral("GET"));
        // The list is fetched by a plain GET that carries no parameters, so neither key nor token
        // goes along.
        QVERIFY(server.requestLog().first().value("params").toObject().isEmpty());
    }

    void faultsLeaveTheListAsItWas_data()
    {
        QTest::addColumn<CannedReply>("reply");
        QTest::newRow("not XML") << CannedReply::text(QStringLiteral("<html><p>sorry"));
        QTest::newRow("HTTP error") << CannedReply::statusOnly(500);
        QTest::newRow("missing") << CannedReply::statusOnly(404);
        QTest::newRow("closed connection") << CannedReply::close();
    }

    // Runs each fault twice: on a filter that never had a list, and on one that already holds
    // "owl".
    void faultsLeaveTheListAsItWas()
    {
        QFETCH(CannedReply, reply);
        testsupport::TestHttpServer server;
        pointListAt(server.url("/excluded-keywords.xml").toString());

        // At start-up a fault leaves no list: everything passes.
        server.route("/excluded-keywords.xml", reply);
        FilterUtil first;
        fetchAndSettle(first, server);
        QVERIFY(!first.excludedKeywords());

        // A list held before stays.
        FilterUtil filter;
        QSignalSpy changed(&filter, &FilterUtil::keywordsChanged);
        server.route("/excluded-keywords.xml", CannedReply::text(listDocument({"owl"})));
        filter.fetchKeywords();
        QTRY_COMPARE(changed.count(), 1);
        // The same path now answers with the fault, so the second fetch of this filter fails after
        // a good first one.
        server.route("/excluded-keywords.xml", reply);
        fetchAndSettle(filter, server);
        // Still the one signal from the good reply: a fault keeps the list and announces nothing.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(filter.excludedKeywords(), Keywords(QStringList{"owl"}));
    }

    void aReplyReplacesTheListWhole()
    {
        testsupport::TestHttpServer server;
        pointListAt(server.url("/excluded-keywords.xml").toString());
        FilterUtil filter;
        QSignalSpy changed(&filter, &FilterUtil::keywordsChanged);
        server.route("/excluded-keywords.xml", CannedReply::text(listDocument({"owl", "dog"})));
        filter.fetchKeywords();
        QTRY_COMPARE(changed.count(), 1);
        server.route("/excluded-keywords.xml", CannedReply::text(listDocument({"cat"})));
        filter.fetchKeywords();
        // The second reply brings a second signal, and "owl" and "dog" are gone, so lists are
        // replaced and not merged.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(filter.excludedKeywords(), Keywords(QStringList{"cat"}));
    }

    // The other tests make their own FilterUtil objects, so the shared one has not fetched and
    // still has no list.
    void theInstanceIsMadeOnce()
    {
        FilterUtil& one = FilterUtil::getInstance();
        QCOMPARE(&FilterUtil::getInstance(), &one);
        QVERIFY(!one.excludedKeywords());
    }
};

// The application object made here provides the event loop that the QTRY waits run to let network
// replies arrive.
QTEST_MAIN(tst_FilterUtil)
#include "tst_FilterUtil.moc"
