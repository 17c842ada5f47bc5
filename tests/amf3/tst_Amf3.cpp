/*
 * Checks the AMF3 reader and writer against hand-written byte sequences. One table pairs bytes
 * with values and is run in both directions, so a row fixes the exact encoding as well as the
 * decoded result; a second table holds input the reader has to refuse. The remaining tests cover
 * limits, consecutive reads, lookup by name, the seed files and copy-on-change. bytes() turns the
 * readable specs into input, and both option helpers point to the same alias table.
 */
#include "platform/amf3/ClassAliases.h"
#include "platform/amf3/Reader.h"
#include "platform/amf3/Writer.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>

using namespace platform::amf3;

namespace {

// Builds bytes from a readable spec: hex pairs, and 'quoted' text taken as UTF-8.
// "0A 33 'time'" gives 0A 33 74 69 6D 65.
QByteArray bytes(const char* spec)
{
    QByteArray out;
    const QByteArray text(spec);
    for (qsizetype i = 0; i < text.size();) {
        const char c = text.at(i);
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            // Quoted text is copied byte for byte up to the next quote, so quotes come in pairs
            // and the text itself cannot hold one.
            const qsizetype end = text.indexOf('\'', i + 1);
            out += text.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            // Two characters are taken at a time, so the digits of a pair must stand together.
            out += QByteArray::fromHex(text.mid(i, 2));
            i += 2;
        }
    }
    return out;
}

// The options keep a pointer to this table, so it is static and outlives the readers and writers.
// The hasAlias() test fills it on the first call only.
ClassAliases& testAliases()
{
    static ClassAliases aliases;
    if (!aliases.hasAlias(QStringLiteral("output"))) {
        aliases.registerAlias(QStringLiteral("output"), QStringLiteral("Output"));
        aliases.registerAlias(QStringLiteral("Ascript.TypeDrawAll"), QStringLiteral("TypeDrawAll"));
        aliases.registerAlias(QStringLiteral("Ascript.TypeTool"), QStringLiteral("TypeTool"));
    }
    return aliases;
}

Reader::Options readOptions()
{
    Reader::Options options;
    options.aliases = &testAliases();
    return options;
}

Writer::Options writeOptions()
{
    Writer::Options options;
    options.aliases = &testAliases();
    return options;
}

// The members stand in the order time, x, y, the same order as in the encoded rows this value is
// compared with.
Value point(int time, int x, const Value& y)
{
    return Object::typed(
        QStringLiteral("TypeDrawAll"),
        {{QStringLiteral("time"), time}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}});
}

// Repeats open once per level and adds close once at the end. Two levels of "09 03 01" closed by
// "01" give 09 03 01 09 03 01 01: an array holding an array holding null.
QByteArray nested(int levels, const char* open, const char* close)
{
    QByteArray out;
    const QByteArray head = bytes(open);
    for (int i = 0; i < levels; ++i)
        out += head;
    out += bytes(close);
    return out;
}

} // namespace

// Lets a Value be a column of a test table and be fetched by QFETCH.
Q_DECLARE_METATYPE(platform::amf3::Value)

class tst_Amf3 final : public QObject {
    Q_OBJECT

private slots:
    void decodesAndWritesBack_data()
    {
        QTest::addColumn<QByteArray>("encoded");
        QTest::addColumn<Value>("value");

        QTest::newRow("undefined") << bytes("00") << Value();
        QTest::newRow("null") << bytes("01") << Value::null();
        QTest::newRow("false") << bytes("02") << Value(false);
        QTest::newRow("true") << bytes("03") << Value(true);
        QTest::newRow("integer 0") << bytes("04 00") << Value(0);
        QTest::newRow("integer 127") << bytes("04 7F") << Value(127);
        QTest::newRow("integer 128") << bytes("04 81 00") << Value(128);
        // Seven bits per byte, with the high bit set while more follow: FF 7F is 127 * 128 + 127 =
        // 16383.
        QTest::newRow("integer 16383") << bytes("04 FF 7F") << Value(16383);
        QTest::newRow("integer 16384") << bytes("04 81 80 00") << Value(16384);
        QTest::newRow("integer 2^21-1") << bytes("04 FF FF 7F") << Value(2097151);
        // A fourth byte carries eight bits, so the second byte's 0x40 is shifted by 15: 64 * 32768
        // = 2097152.
        QTest::newRow("integer 2^21") << bytes("04 80 C0 80 00") << Value(2097152);
        QTest::newRow("integer 2^28-1") << bytes("04 BF FF FF FF") << Value(268435455);
        QTest::newRow("integer -1") << bytes("04 FF FF FF FF") << Value(-1);
        // Negative numbers are 29-bit two's complement: these bytes hold 536870783, and taking
        // away 2^29 leaves -129.
        QTest::newRow("integer -129") << bytes("04 FF FF FF 7F") << Value(-129);
        QTest::newRow("integer -2^28") << bytes("04 C0 80 80 00") << Value(-268435456);
        QTest::newRow("double 1.5") << bytes("05 3F F8 00 00 00 00 00 00") << Value(1.5);
        QTest::newRow("double -0.5") << bytes("05 BF E0 00 00 00 00 00 00") << Value(-0.5);
        // One more than the largest 29-bit integer, so it travels as a double.
        QTest::newRow("double 2^28") << bytes("05 41 B0 00 00 00 00 00 00") << Value(268435456.0);
        QTest::newRow("empty string") << bytes("06 01") << Value(QStringLiteral(""));
        // The low bit of the header marks inline text and the rest is the length: 05 is 2 * 2 + 1,
        // two bytes.
        QTest::newRow("string") << bytes("06 05 'hi'") << Value(QStringLiteral("hi"));
        // The length counts UTF-8 bytes, so this single character has length 2.
        QTest::newRow("utf-8 string") << bytes("06 05 C3 A9") << Value(QStringLiteral("\u00e9"));
        // A header with the low bit clear is an index into the strings read so far: 06 00 repeats
        // string 0, "ab".
        QTest::newRow("string reference")
            << bytes("09 05 01 06 05 'ab' 06 00")
            << Value(Array{QStringLiteral("ab"), QStringLiteral("ab")});
        QTest::newRow("date") << bytes("08 01 42 6D 1A 94 A2 00 00 00") << Value(Date{1e12});
        // The named entries come first on the wire, ended by an empty name (01), and the two dense
        // ones follow.
        QTest::newRow("dense and associative array") << bytes("09 05 03 'k' 04 01 01 03 01") << [] {
            Array array{true, Value::null()};
            array.insert(QStringLiteral("k"), 1);
            return Value(array);
        }();
        // The header 33 is binary 110011: inline object, inline traits, not dynamic, three sealed
        // members. The alias on the wire becomes the class name "TypeDrawAll" in the value.
        QTest::newRow("typed object under an alias")
            << bytes("0A 33 27 'Ascript.TypeDrawAll' 09 'time' 03 'x' 03 'y' "
                     "04 05 04 0C 05 40 04 00 00 00 00 00 00")
            << point(5, 12, 2.5);
        // In the second object the header 01 means an inline object with traits 0, so the class
        // and member names are not repeated.
        QTest::newRow("traits and member-name references")
            << bytes("09 05 01 "
                     "0A 33 27 'Ascript.TypeDrawAll' 09 'time' 03 'x' 03 'y' 04 01 04 02 04 03 "
                     "0A 01 04 04 04 05 04 06")
            << Value(Array{point(1, 2, 3), point(4, 5, 6)});
        // The header 0B says dynamic with no sealed members, and the class name is empty. Name and
        // value pairs run until an empty name.
        QTest::newRow("anonymous dynamic object")
            << bytes("0A 0B 01 03 'a' 04 01 01") << Value(Object{{QStringLiteral("a"), 1}});
        QTest::newRow("sealed and dynamic members")
            << bytes("0A 1B 0D 'output' 11 'video_id' 06 03 '7' 0B 'extra' 03 01") << [] {
                   Object record =
                       Object::typed(QStringLiteral("Output"), {{QStringLiteral("video_id"), "7"}});
                   // Without this flag the value would not match the header 1B, which announces
                   // one sealed member and dynamic ones after it.
                   record.dynamic = true;
                   record.insert(QStringLiteral("extra"), true);
                   return Value(record);
               }();
        // The outer array takes index 0 and the object index 1, so the reference is 02, which is 1
        // shifted left. Both entries are copies of one value, and the writer is expected to send
        // the second as a reference.
        QTest::newRow("object reference") << bytes("09 05 01 0A 0B 01 01 0A 02") << [] {
            const Value shared = Object{};
            return Value(Array{shared, shared});
        }();
        QTest::newRow("bytearray")
            << bytes("0C 07 01 02 FF") << Value(QByteArray("\x01\x02\xff", 3));
        // Byte arrays share the index table with arrays and objects, so this one is again index 1.
        QTest::newRow("bytearray reference") << bytes("09 05 01 0C 05 AA BB 0C 02") << [] {
            const Value shared = QByteArray("\xaa\xbb", 2);
            return Value(Array{shared, shared});
        }();
        QTest::newRow("unregistered class keeps its name")
            << bytes("0A 13 09 'Odd.' 03 'v' 01")
            << Value(Object::typed(QStringLiteral("Odd."), {{QStringLiteral("v"), Value::null()}}));
    }

    // Three checks per row: the bytes decode to the value, the decoded value encodes to the same
    // bytes, and so does the value built by hand.
    void decodesAndWritesBack()
    {
        QFETCH(QByteArray, encoded);
        QFETCH(Value, value);

        const auto decoded = Reader::decode(encoded, readOptions());
        // The message may be built even when the check passes, so error() is asked for only on a
        // failed result.
        QVERIFY2(decoded.ok(), qPrintable(decoded.ok() ? QString() : decoded.error()));
        QVERIFY2(*decoded == value,
                 qPrintable(decoded->debugString() + QStringLiteral(" != ") + value.debugString()));

        const auto rewritten = Writer::encode(*decoded, writeOptions());
        QVERIFY(rewritten.ok());
        // Compared as spaced hex so that a failure shows readable bytes.
        QCOMPARE(rewritten->toHex(' '), encoded.toHex(' '));

        const auto written = Writer::encode(value, writeOptions());
        QVERIFY(written.ok());
        QCOMPARE(written->toHex(' '), encoded.toHex(' '));
    }

    void badInputIsAnError_data()
    {
        QTest::addColumn<QByteArray>("encoded");

        QTest::newRow("empty input") << QByteArray();
        QTest::newRow("truncated integer") << bytes("04 81");
        QTest::newRow("truncated double") << bytes("05 3F F8 00");
        QTest::newRow("truncated array") << bytes("09 05 01 03");
        QTest::newRow("truncated typed object")
            << bytes("0A 33 27 'Ascript.TypeDrawAll' 09 'time' 03 'x' 03 'y' 04 01");
        QTest::newRow("dynamic members without end") << bytes("0A 0B 01 03 'a' 04 01");
        QTest::newRow("string reference past the table") << bytes("06 00");
        // Index 2 is asked for while only the outer array, index 0, has been read.
        QTest::newRow("object reference past the table") << bytes("09 03 01 09 04");
        QTest::newRow("traits reference past the table") << bytes("0A 05");
        // The inner reference names index 0, the outer array that is still being read.
        QTest::newRow("cyclic reference") << bytes("09 03 01 09 00");
        QTest::newRow("string length past the input") << bytes("06 0B 'ab'");
        QTest::newRow("huge string length") << bytes("06 FF FF FF FF");
        QTest::newRow("bytearray length past the input") << bytes("0C 7F 00");
        // The header 81 01 is 129, so 64 elements are announced and one follows.
        QTest::newRow("dense count past the input") << bytes("09 81 01 01 04 01");
        QTest::newRow("huge dense count") << bytes("09 FF FF FF FF 01");
        // Shifting out the four flag bits leaves 33,554,431 sealed members, announced in a handful
        // of bytes.
        QTest::newRow("huge sealed count") << bytes("0A FF FF FF F3 01");
        QTest::newRow("externalizable object") << bytes("0A 07 0B 'ext' 01");
        QTest::newRow("xml") << bytes("0B 07 '<a/>'");
        QTest::newRow("vector") << bytes("0D 03 00 00 00 00 01");
        QTest::newRow("dictionary") << bytes("11 01 00");
        QTest::newRow("unknown marker") << bytes("7F");
        QTest::newRow("10,000 nested arrays") << nested(10000, "09 03 01", "01");
        QTest::newRow("10,000 nested objects") << nested(10000, "0A 0B 01 03 'a'", "01");
        // Only 218 bytes long and with every index already known, so neither a length nor a
        // reference check is enough to refuse it.
        QTest::newRow("references that double at each level") << [] {
            // Thirty arrays, each holding the one before twice: 2^30 values when walked.
            QByteArray out = bytes("09 3F 01 09 03 01 04 00");
            // The outer array is index 0 and the first inner one index 1, so step k adds array k +
            // 1, holding array k twice. The largest reference, 30 shifted left, is 60 and still
            // fits one byte.
            for (int k = 1; k < 31; ++k)
                out += bytes("09 05 01 09") + char(k << 1) + bytes("09") + char(k << 1);
            return out;
        }();
    }

    void badInputIsAnError()
    {
        QFETCH(QByteArray, encoded);
        const auto decoded = Reader::decode(encoded);
        if (decoded.ok())
            QFAIL(qPrintable(QStringLiteral("decoded to ") + decoded->debugString()));
        QVERIFY(!decoded.error().isEmpty());
    }

    // The limit is inclusive and counts the arrays, not the null inside the innermost one: 64
    // pass, 65 fail.
    void nestingUpToTheLimitDecodes()
    {
        Reader::Options options;
        options.limits.maxDepth = 64;
        QVERIFY(Reader::decode(nested(64, "09 03 01", "01"), options).ok());
        QVERIFY(!Reader::decode(nested(65, "09 03 01", "01"), options).ok());
    }

    // Both limits are inclusive: three bytes and two elements pass, one more of either fails.
    void limitsBoundLengthsAndCounts()
    {
        Reader::Options options;
        options.limits.maxStringBytes = 3;
        options.limits.maxElements = 2;
        QVERIFY(Reader::decode(bytes("06 07 'abc'"), options).ok());
        QVERIFY(!Reader::decode(bytes("06 09 'abcd'"), options).ok());
        QVERIFY(Reader::decode(bytes("09 05 01 01 01"), options).ok());
        QVERIFY(!Reader::decode(bytes("09 07 01 01 01 01"), options).ok());
    }

    // The second string is only a reference to the first, so it resolves only if the reader keeps
    // its table between read() calls. A read at the end gives an error.
    void consecutiveReadsShareTheTables()
    {
        const QByteArray stream = bytes("06 05 'ab' 06 00 04 01");
        Reader reader(stream);
        QCOMPARE(reader.read()->toString(), QStringLiteral("ab"));
        QCOMPARE(reader.read()->toString(), QStringLiteral("ab"));
        QCOMPARE(reader.read()->toInt(), 1);
        QVERIFY(reader.atEnd());
        QVERIFY(!reader.read().ok());
    }

    // decode() reads one value and stops, unlike a Reader, which can go on through the stream.
    void decodeIgnoresTrailingBytes()
    {
        const auto decoded = Reader::decode(bytes("04 05 FF FF"));
        QVERIFY(decoded.ok());
        QCOMPARE(decoded->toInt(), 5);
    }

    // The two values lie just outside the range -2^28 to 2^28 - 1.
    void integersOutsideTwentyNineBitsGoOutAsDoubles()
    {
        QCOMPARE(Writer::encode(Value(268435456))->toHex(' '),
                 bytes("05 41 B0 00 00 00 00 00 00").toHex(' '));
        const auto back = Reader::decode(*Writer::encode(Value(-268435457)));
        QCOMPARE(back->toNumber(), -268435457.0);
    }

    void fieldsReadByNameWhetherSealedOrDynamic()
    {
        const auto decoded = Reader::decode(
            bytes("0A 1B 0D 'output' 11 'video_id' 06 03 '7' 0B 'extra' 03 01"), readOptions());
        QCOMPARE((*decoded)["video_id"].toString(), QStringLiteral("7"));
        QVERIFY((*decoded)["extra"].toBool());
        QVERIFY((*decoded)["missing"].isUndefined());
        QCOMPARE(decoded->object()->className, QStringLiteral("Output"));
        // A missing field stays distinguishable after conversion: a null string, and NaN rather
        // than 0.
        QVERIFY((*decoded)["missing"].toString().isNull());
        QVERIFY(std::isnan((*decoded)["missing"].toNumber()));
    }

    void fuzzSeedsDecodeAndWriteBack()
    {
        // The environment variable, when set, takes the place of the source folder fixed at build
        // time.
        const QDir corpus(qEnvironmentVariable("TUTORIALS_SOURCE_DIR", TUTORIALS_SOURCE_ROOT) +
                          QStringLiteral("/tests/fuzz/amf3/corpus"));
        const QStringList seeds = corpus.entryList(QDir::Files);
        // An empty or absent folder fails here; otherwise the loop would pass without checking
        // anything.
        QVERIFY2(!seeds.isEmpty(), qPrintable(corpus.path()));
        for (const QString& seed : seeds) {
            QFile file(corpus.filePath(seed));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray encoded = file.readAll();
            const auto decoded = Reader::decode(encoded, readOptions());
            QVERIFY2(decoded.ok(), qPrintable(seed));
            // A seed has to be in the very form the writer produces, since decoding alone does not
            // pass.
            QCOMPARE(Writer::encode(*decoded, writeOptions())->toHex(' '), encoded.toHex(' '));
        }
    }

    // Both entries come from one encoded object. Changing the first through the mutable accessors
    // must leave the second alone, and also the decoded value that the list was copied from.
    void sharedValuesDetachOnChange()
    {
        auto decoded = Reader::decode(bytes("09 05 01 0A 0B 01 01 0A 02"));
        Value list = *decoded;
        list.mutableArray().dense[0].mutableObject().insert(QStringLiteral("a"), 1);
        QCOMPARE(list.at(0)["a"].toInt(), 1);
        QVERIFY(list.at(1)["a"].isUndefined());
        QVERIFY(decoded->at(0)["a"].isUndefined());
    }
};

// The tests need no windows, so they run with a core application only.
QTEST_GUILESS_MAIN(tst_Amf3)
#include "tst_Amf3.moc"
