/*
 * Reads the catalogue's JSON replies into records and checks the values, the conversions and, for
 * some, the JSON written back. Output, Api and TokenResponse turn any of the objects tried here
 * into a record, while ApiResponse returns a result that can fail, because its output has to be a
 * list. Fields of the wrong JSON type are converted, left absent or refused, depending on the
 * field. Rows use an invalid QVariant, or a length of -1, to stand for "absent".
 */
#include "catalogue/Api.h"
#include "catalogue/ApiResponse.h"
#include "catalogue/Output.h"
#include "catalogue/TokenResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace catalogue;

namespace {

// A catalogue item with the mixed types that the text and AnyValue fields must cope with: numbers
// written as text, a real number, an empty text and a nested object. Many fields are left out on
// purpose of the round trip, which compares whole objects.
QJsonObject tutorialItem()
{
    return QJsonDocument::fromJson(
               "{ "
               "\"video_id\": \"120044\", \"title\": \"Draw a cat\", \"title_url\": "
               "\"draw-a-cat\", "
               "\"category_id\": \"3\", \"name\": \"\", \"image_path\": "
               "\"http://127.0.0.1/thumbs/120044.png\", "
               "\"xml_file\": \"http://127.0.0.1/recordings/120044.dra\", \"total_view\": "
               "\"1520\", "
               "\"total_comment\": \"12\", \"vid_level\": \"Beginner\", \"resolution_x\": 768, "
               "\"resolution_y\": \"1024\", \"duration\": {\"seconds\": 95}, \"is_featured\": "
               "\"0\" "
               "}")
        .object();
}

} // namespace

class tst_RecordJson final : public QObject {
    Q_OBJECT

private slots:
    void tutorialRecordRoundTrips()
    {
        const QJsonObject item = tutorialItem();
        const OutputPtr record = Output::fromJson(item);
        QCOMPARE(record->video_id(), std::optional<QString>(QStringLiteral("120044")));
        QCOMPARE(record->name(), std::optional<QString>(QString("")));
        QVERIFY(!record->user_name().has_value());
        // resolution_x holds an AnyValue, so the number stays a number. resolution_y in the same
        // item is a text and is kept as one.
        QCOMPARE(record->resolution_x().toJson(), QJsonValue(768));
        QCOMPARE(record->duration().toJson().toObject().value("seconds"), QJsonValue(95));
        // The comparison covers the whole object, so absent fields must not be written, not even
        // as null, and the empty name has to be.
        QCOMPARE(record->toJson(), item);
        QCOMPARE(Output::fromJson(record->toJson())->toJson(), item);
    }

    // Text fields take scalars in their JSON spelling: 5 becomes "5" without a decimal point and
    // true becomes "true". Null means absent, and an object is stored as its compact JSON text.
    void otherJsonValuesInTextFields_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QVariant>("text"); // invalid: absent
        QTest::newRow("text") << QJsonValue("5") << QVariant("5");
        QTest::newRow("empty text") << QJsonValue("") << QVariant(QString(""));
        QTest::newRow("whole number") << QJsonValue(5) << QVariant("5");
        QTest::newRow("fraction") << QJsonValue(2.5) << QVariant("2.5");
        QTest::newRow("Boolean") << QJsonValue(true) << QVariant("true");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QVariant();
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << QVariant("{\"a\":1}");
    }

    void otherJsonValuesInTextFields()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QVariant, text);
        const OutputPtr record = Output::fromJson(QJsonObject{{"total_view", value}});
        QCOMPARE(record->total_view().has_value(), text.isValid());
        if (text.isValid()) {
            QCOMPARE(*record->total_view(), text.toString());
        }
    }

    // Separates three outcomes: a list, which may be empty (length 0), no list at all (-1 without
    // an error), and a refused value (-1 with an error).
    void listReplyOutput_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("length"); // -1: absent
        QTest::addColumn<QString>("error");
        QTest::newRow("array") << QByteArray(
                                      "{\"api\":{\"total\":\"2\",\"current_page\":\"1\"}, "
                                      "\"output\":[{\"category_id\":\"1\",\"name\":\"Animals\"},{"
                                      "\"category_id\":\"2\",\"name\":\"Cars\"}]}")
                               << 2 << QString();
        QTest::newRow("empty array") << QByteArray("{\"output\":[]}") << 0 << QString();
        // One record per element: an element that is no object has no keys to set.
        QTest::newRow("elements that are no objects")
            << QByteArray("{\"output\":[{\"name\":\"A\"},3,null]}") << 3 << QString();
        QTest::newRow("null") << QByteArray("{\"output\":null}") << -1 << QString();
        QTest::newRow("missing") << QByteArray("{\"api\":{}}") << -1 << QString();
        // A value that is neither a list nor null is refused, not ignored, so a malformed reply
        // cannot pass for one without results.
        QTest::newRow("number") << QByteArray("{\"output\":5}") << -1
                                << "value of output must be a collection";
        // An object in output is refused here, although Api, read in detailsReply(), expects
        // exactly that form.
        QTest::newRow("error object")
            << QByteArray("{\"output\":{\"error_id\":\"2\",\"error_message\":\"Invalid token\"}}")
            << -1 << "value of output must be a collection";
    }

    void listReplyOutput()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, length);
        QFETCH(QString, error);
        const auto parsed = ApiResponse::fromJson(QJsonDocument::fromJson(reply).object());
        // Rows without an error text leave it empty, so emptiness of that column says whether
        // parsing should succeed.
        QCOMPARE(parsed.ok(), error.isEmpty());
        if (!parsed.ok()) {
            QCOMPARE(parsed.error(), error);
            return;
        }
        const ApiResponsePtr& response = parsed.value();
        // The conditional keeps a missing list (-1) apart from an empty one (0). Calling length()
        // without it would dereference a null pointer in the "null" and "missing" rows.
        QCOMPARE(response->output() ? int(response->output()->length()) : -1, length);
        if (length == 2) {
            QCOMPARE(response->output()->getItemAt(0)->name(),
                     std::optional<QString>(QStringLiteral("Animals")));
            QCOMPARE(response->output()->getItemAt(1)->category_id(),
                     std::optional<QString>(QStringLiteral("2")));
            // The header's total arrives as the text "2" and is read as the number 2, whereas
            // current_page remains a text.
            QCOMPARE(response->api()->total(), 2);
            QCOMPARE(response->api()->current_page(), std::optional<QString>(QStringLiteral("1")));
            // Writes the response, reads it again and writes it once more. Equal JSON shows that
            // nothing is lost in between, without depending on the exact form of the input.
            QCOMPARE(ApiResponse::fromJson(response->toJson()).value()->toJson(),
                     response->toJson());
        }
        if (length == 3) {
            QCOMPARE(response->output()->getItemAt(0)->name(),
                     std::optional<QString>(QStringLiteral("A")));
            // The elements 3 and null become records without values instead of null pointers or
            // gaps, so the list keeps the length and positions of the reply.
            for (int i = 1; i < 3; ++i) {
                const OutputPtr empty = response->output()->getItemAt(i);
                QVERIFY(empty);
                QCOMPARE(empty->name(), std::nullopt);
                QCOMPARE(empty->category_id(), std::nullopt);
            }
        }
    }

    // In a details reply, output is one object and the header sits beside it. Numeric fields are
    // read from texts and fractions alike: "12" gives 12, and 1.7 is cut to 1. The number 1 in
    // current_page becomes the text "1".
    void detailsReply()
    {
        const QJsonObject reply =
            QJsonDocument::fromJson(
                "{ "
                "\"api\": {\"total\": 1.7, \"current_page\": 1}, "
                "\"output\": {\"video_id\": \"7\", \"title\": \"Owl\"}, \"total\": \"12\"}")
                .object();
        const ApiPtr record = Api::fromJson(reply);
        QCOMPARE(record->total(), 12);
        QCOMPARE(record->api()->total(), 1);
        QCOMPARE(record->api()->current_page(), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(record->output()->title(), std::optional<QString>(QStringLiteral("Owl")));
        // A list in output leaves the field of an Api record empty. There is no error to check,
        // because Api::fromJson() returns the record directly.
        QVERIFY(!Api::fromJson(QJsonObject{{"output", QJsonArray{1}}})->output());
    }

    // Nests 200 headers around an innermost one. Read without a limit this would give a chain of
    // 201 records, so a depth below 200 shows that reading stops early. The exact limit is left
    // open.
    void deeplyNestedHeadersStop()
    {
        QJsonObject nested{{"current_page", "deep"}};
        for (int i = 0; i < 200; ++i) {
            nested = QJsonObject{{"api", nested}};
        }
        const ApiPtr record = Api::fromJson(nested);
        int depth = 0;
        // The outermost record counts as 1, so a depth above 1 means that at least one nested
        // header was read.
        for (ApiPtr at = record; at; at = at->api()) {
            ++depth;
        }
        QVERIFY(depth > 1);
        QVERIFY(depth < 200);
    }

    // An empty token is present and a missing one is absent. An error reply still gives a record,
    // so callers have to look at token() to tell whether they received one.
    void tokenReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QVariant>("token");
        QTest::newRow("token") << QByteArray("{\"token\":\"abc\"}") << QVariant("abc");
        QTest::newRow("empty token") << QByteArray("{\"token\":\"\"}") << QVariant(QString(""));
        QTest::newRow("no token") << QByteArray("{\"error\":\"bad key\"}") << QVariant();
    }

    void tokenReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QVariant, token);
        const TokenResponsePtr record =
            TokenResponse::fromJson(QJsonDocument::fromJson(reply).object());
        QCOMPARE(record->token().has_value(), token.isValid());
        if (token.isValid()) {
            QCOMPARE(*record->token(), token.toString());
        }
    }
};

// The data rows need no GUI, so a core application is enough. The moc include below belongs to the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(tst_RecordJson)
#include "tst_RecordJson.moc"
