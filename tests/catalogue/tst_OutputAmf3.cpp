/*
 * Stores Output records as AMF3 and reads them back, covering the class alias, the full set of
 * members and input of unexpected shape. A record goes through toAmf3(), encode(), decode() and
 * fromAmf3(). Both coding steps use one alias registry, so the name written is also the name
 * resolved. The tests on odd input skip the bytes and give values straight to fromAmf3().
 */
#include "catalogue/Output.h"

#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// Lets amf3::Value be used as a test data column and fetched with QFETCH.
Q_DECLARE_METATYPE(platform::amf3::Value)

using catalogue::Output;
using catalogue::OutputPtr;
namespace amf3 = platform::amf3;

namespace {

// One registry serves the whole program. The alias is registered on the first call and found by
// hasAlias() on later ones, so it is not registered twice. Static lifetime also keeps the pointers
// in the reader and writer options valid.
amf3::ClassAliases& aliases()
{
    static amf3::ClassAliases registry;
    if (!registry.hasAlias(Output::classAlias())) {
        Output::registerClassAlias(registry);
    }
    return registry;
}

// A failure turns into an empty array, so a caller that needs bytes has to check for emptiness.
QByteArray encode(const amf3::Value& value)
{
    amf3::Writer::Options options;
    options.aliases = &aliases();
    auto bytes = amf3::Writer::encode(value, options);
    return bytes.ok() ? bytes.value() : QByteArray();
}

// A failure turns into an undefined value. Output::fromAmf3() refuses that, so a round trip with
// broken bytes ends in a result that is not ok().
amf3::Value decode(const QByteArray& bytes)
{
    amf3::Reader::Options options;
    options.aliases = &aliases();
    auto value = amf3::Reader::decode(bytes, options);
    return value.ok() ? value.value() : amf3::Value();
}

// A record with a mix of value kinds: texts, an empty text, a number, an object, an array and
// display fields. video_id is left absent and isLoading at its default, so tests can check that
// these survive too.
OutputPtr category()
{
    auto record = std::make_shared<Output>();
    record->setCategory_id(QStringLiteral("-1"));
    record->setName(QStringLiteral("ALL"));
    record->setTitle(QString(""));
    record->setResolution_x(QJsonValue(768));
    record->setDuration(QJsonValue(QJsonObject{{QStringLiteral("s"), 2.5}}));
    record->setResolution_y(QJsonValue(QJsonArray{1, QStringLiteral("b")}));
    record->setSelected(true);
    record->setIcon(QStringLiteral("assets/icons/all-icon.png"));
    return record;
}

} // namespace

class tst_OutputAmf3 final : public QObject {
    Q_OBJECT

private slots:
    void storedUnderTheOutputAlias()
    {
        const QByteArray bytes = encode(category()->toAmf3());
        QVERIFY(!bytes.isEmpty());
        QVERIFY(bytes.contains("output"));
        QVERIFY(!bytes.contains("_model"));
        const amf3::Value value = decode(bytes);
        // The bytes carry the alias, and decoding maps it back to the class name through the
        // registry.
        QCOMPARE(value.object()->className, Output::className());
        // 47 validated fields plus selected, icon and isLoading make 50 sealed members. Absent
        // fields are counted as well, so the layout does not depend on which values are set.
        QCOMPARE(value.object()->sealed.size(), 50);
        QCOMPARE(value.object()->sealed.first().name, QStringLiteral("name"));
        QCOMPARE(value.object()->sealed.last().name, QStringLiteral("isLoading"));
    }

    void roundTripKeepsEveryField()
    {
        const OutputPtr original = category();
        const auto restored = Output::fromAmf3(decode(encode(original->toAmf3())));
        QVERIFY(restored.ok());
        const OutputPtr& record = restored.value();
        QCOMPARE(record->toJson(), original->toJson());
        QCOMPARE(record->title(), std::optional<QString>(QString(""))); // empty, not absent
        // The field was never set, so it must come back absent and not as an empty text.
        QVERIFY(!record->video_id().has_value());
        QCOMPARE(record->resolution_x().toJson(), QJsonValue(768));
        QCOMPARE(record->selected(), true);
        QCOMPARE(record->icon(), original->icon());
        QCOMPARE(record->isLoading(), false);
    }

    void storedRecordsOfOtherShapes_data()
    {
        QTest::addColumn<amf3::Value>("stored");
        QTest::addColumn<QVariant>("videoId"); // invalid: absent
        QTest::addColumn<bool>("selected");

        QTest::newRow("anonymous object")
            << amf3::Value(amf3::Object{{QStringLiteral("video_id"), "7"},
                                        {QStringLiteral("selected"), true}})
            << QVariant("7") << true;
        // The number 120044 is turned into text for a text field. The value never passes through
        // the reader, so the registry plays no part, and the missing selected falls back to false.
        QTest::newRow("alias not registered")
            << amf3::Value(amf3::Object::typed(QStringLiteral("output"),
                                               {{QStringLiteral("video_id"), 120044}}))
            << QVariant("120044") << false;
        QTest::newRow("null members")
            << amf3::Value(amf3::Object{{QStringLiteral("video_id"), amf3::Value::null()},
                                        {QStringLiteral("selected"), amf3::Value::null()}})
            << QVariant() << false;
        // An array does not become text and leaves the field absent. The text "yes" is not taken
        // as a Boolean, so selected stays false.
        QTest::newRow("members of other types")
            << amf3::Value(amf3::Object{{QStringLiteral("video_id"), amf3::Array{1, 2}},
                                        {QStringLiteral("selected"), "yes"}})
            << QVariant() << false;
    }

    void storedRecordsOfOtherShapes()
    {
        QFETCH(amf3::Value, stored);
        QFETCH(QVariant, videoId);
        QFETCH(bool, selected);
        const auto restored = Output::fromAmf3(stored);
        // Unusable members do not make the whole record fail. Only the top-level kind of value
        // decides that, as the next test shows.
        QVERIFY(restored.ok());
        QCOMPARE(restored.value()->video_id().has_value(), videoId.isValid());
        if (videoId.isValid()) {
            QCOMPARE(*restored.value()->video_id(), videoId.toString());
        }
        QCOMPARE(restored.value()->selected(), selected);
    }

    void anythingButAnObjectIsRefused_data()
    {
        QTest::addColumn<amf3::Value>("stored");
        QTest::newRow("undefined") << amf3::Value();
        QTest::newRow("null") << amf3::Value::null();
        QTest::newRow("text") << amf3::Value("output");
        // A list is refused even though its single element is an object.
        QTest::newRow("list") << amf3::Value(amf3::Array{amf3::Object{}});
    }

    void anythingButAnObjectIsRefused()
    {
        QFETCH(amf3::Value, stored);
        QVERIFY(!Output::fromAmf3(stored).ok());
    }
};

QTEST_GUILESS_MAIN(tst_OutputAmf3)
#include "tst_OutputAmf3.moc"
