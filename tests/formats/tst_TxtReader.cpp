// The text recording format: the letter code, the numbers, the records and their kinds, the
// step entries and their shift onto the tools' timeline, and the batches on the timer.

#include "RecordingText.h"
#include "TxtParse.h"

#include "player/TxtReader.h"

#include "platform/timing/VirtualTime.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cmath>
#include <optional>

using formatstest::parseTxt;
using player::DecodedRecording;
using player::TxtReader;

namespace {

// Skipping empty parts matters for the empty text: it gives an empty list, where a plain split
// would give one part that reads as 0.
std::vector<double> list(const QString& text)
{
    std::vector<double> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        out.push_back(part.toDouble());
    }
    return out;
}

} // namespace

// Most tests are tables: a _data slot fills the rows and the slot of the same name runs once for
// each. The static steps of the reader (letter code, numbers, step entries, step shift) are tested
// alone, then whole texts through parseTxt. The tests that drive the timer themselves create a
// VirtualTime before the reader and move it with advance, so batches and the hand-over run at
// exact times without waiting.
class tst_TxtReader final : public QObject {
    Q_OBJECT

private slots:
    // A becomes ",0x", B becomes "| ", and the letters from C to Z become the even numbers from 10
    // to 56, so D is 10 + 2 × 1 = 12. The A rule is why a tool record such as "5Aff0000,l,100"
    // splits into the fields 5, 0xff0000, l and 100.
    void letterCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("two points") << "D,EBF,G"
                                    << "12,14| 16,18";
        QTest::newRow("colour and bar") << "5Aff0000,l,100B"
                                        << "5,0xff0000,l,100| ";
        QTest::newRow("every number letter") << "CDEFGHIJKLMNOPQRSTUVWXYZ"
                                             << "101214161820222426283032343638404244464850525456";
        QTest::newRow("lower case and others stay") << "abcxyz0123|,.- "
                                                    << "abcxyz0123|,.- ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void letterCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        QCOMPARE(TxtReader::RMDuncompress(text), expanded);
    }

    // The whole text has to be a number: "12px" is not read as 12. Empty text is the exception
    // that gives 0 instead of NaN, and the prefix 0x needs at least one valid digit after it.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // NaN: not a number
        QTest::newRow("decimal") << "100" << 100.0;
        QTest::newRow("fraction") << "12.7" << 12.7;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("exponent") << "1e2" << 100.0;
        QTest::newRow("hexadecimal colour") << "0xff0000" << double(0xff0000);
        QTest::newRow("upper hex digits") << "0xFF" << 255.0;
        QTest::newRow("empty is zero") << "" << 0.0;
        QTest::newRow("blanks around") << " 7 " << 7.0;
        QTest::newRow("letters") << "x" << qQNaN();
        QTest::newRow("trailing letters") << "12px" << qQNaN();
        QTest::newRow("bare 0x") << "0x" << qQNaN();
        QTest::newRow("bad hex digit") << "0xfg" << qQNaN();
        QTest::newRow("lone dot") << "." << qQNaN();
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const double read = TxtReader::readNumber(text);
        // NaN is unequal to itself, so the rows that expect it need a test of their own.
        if (std::isnan(value)) {
            QVERIFY2(std::isnan(read), qPrintable(QString::number(read)));
        } else {
            QCOMPARE(read, value);
        }
    }

    // Whole texts, read into records: tools with their settings, start times and points.
    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tools");
        QTest::addColumn<QString>("canvas");
        QTest::addColumn<QString>("arrPoint"); // step end times after the shift and fix-up

        QTest::newRow("pen with two points")
            << "data=_5Aff0000,l,100BD,EBF,G"
            << "DRAW w5 c0xff0000/0xff0000 a1/0 s0 p0 h1/1 t0 @0 [0:12,14 1:16,18]"
            << "19x21"
            << "";
        // With the A expanded, the fields are 3, 0x00ff00, l, 50 and l. The third field picks the
        // kind and the fifth turns the pen into a line; the opacity 50 is a percentage and becomes
        // 0.5.
        QTest::newRow("line marker")
            << "data=_3A00ff00,l,50,lB10,10B20,20"
            << "LINE w3 c0xff00/0xff00 a0.5/0 s0 p0 h1/1 t0 @0 [0:10,10 1:20,20]"
            << "23x23"
            << "";
        QTest::newRow("fifth field other than l is a pen")
            << "data=_3A00ff00,l,50,xB10,10"
            << "DRAW w3 c0xff00/0xff00 a0.5/0 s0 p0 h1/1 t0 @0 [0:10,10]"
            << "13x13"
            << "";
        // For a fill the background takes the same opacity as the line, while a pen keeps 0 there.
        QTest::newRow("polygon fill")
            << "data=_2A0000ff,f,80B1,1B9,1B9,9"
            << "FILL_OLD w2 c0xff/0xff a0.8/0.8 s0 p0 h1/1 t0 @0 [0:1,1 1:9,1 2:9,9]"
            << "12x12"
            << "";
        QTest::newRow("airbrush size is its width")
            << "data=_12A123456,a,40B5,5"
            << "AIR w12 c0x123456/0x123456 a0.4/0.4 s12 p0 h1/1 t0 @0 [0:5,5]"
            << "8x8"
            << "";
        // The width is the text before A, which is missing here. The value is only known once the
        // second tool record, with its 4, has been read.
        QTest::newRow("empty width takes the second tool's width")
            << "data=_Aff,l,100B1,1B4Aff,l,100B2,2"
            << "DRAW w4 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]; "
               "DRAW w4 c0xff/0xff a1/0 s0 p0 h1/1 t0 @1 [1:2,2]"
            << "5x5"
            << "";
        QTest::newRow("empty width of an airbrush is 1")
            << "data=_Aff,a,100B1,1"
            << "AIR w1 c0xff/0xff a1/1 s1 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        // The record of the unknown kind q makes no tool, so its point 2,2 goes to the first tool.
        // Its empty width still has an effect: the first tool ends with the second tool's width 9
        // in place of its own 7.
        QTest::newRow("empty width on another kind still marks the parse")
            << "data=_7Aff,l,100B1,1BAff,q,100B2,2B9Aff,l,100B3,3"
            << "DRAW w9 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2]; "
               "DRAW w9 c0xff/0xff a1/0 s0 p0 h1/1 t0 @2 [2:3,3]"
            << "6x6"
            << "";
        QTest::newRow("another kind letter joins the tool before")
            << "data=_5Aff,l,100B1,1B5Aff,z,100B2,2"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2]"
            << "5x5"
            << "";
        // Time moves on with points and not with tool records, so both tools start at 0.
        QTest::newRow("two tool records in a row")
            << "data=_5Aff,l,100B6Aff,l,100B1,1"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 []; "
               "DRAW w6 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        // The coordinates are raised before the maxima are taken, so the canvas is 1 + 3 = 4 on
        // each side.
        QTest::newRow("coordinates below 1 are raised")
            << "data=_5Aff,l,100B0,-5"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        QTest::newRow("coordinates above 0 but below 1 are raised")
            << "data=_5Aff,l,100B0.5,0.2"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        // The point gets the whole part 12, but the maximum keeps 12.7, which gives the width
        // 15.7.
        QTest::newRow("fractions dropped, kept in the maxima")
            << "data=_5Aff,l,100B12.7,3"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:12,3]"
            << "15.7x6"
            << "";
        // The 0 put in for x is not raised to 1 as a real 0 would be, and it takes no part in the
        // maximum. The width comes from the second point, 2 + 3 = 5, and the height from the
        // first, 3 + 3 = 6.
        QTest::newRow("a coordinate that is no number is 0 and not counted")
            << "data=_5Aff,l,100Bx,3B2,2"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:0,3 1:2,2]"
            << "5x6"
            << "";
        // The missing y is 0 and is not raised either, so the height is just the added 3.
        QTest::newRow("one field is a point without y")
            << "data=_5Aff,l,100B7"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:7,0]"
            << "10x3"
            << "";
        // After the tool record come an empty record, then "7,", ",4" and ",". A comma with an
        // empty side drops the record, unlike a single field without a comma, which is a point.
        QTest::newRow("empty and half records are skipped")
            << "data=_5Aff,l,100BB7,B,4B,B1,1"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        // The double space leaves an empty record between the points, which is skipped and takes
        // no time.
        QTest::newRow("spaces separate records too")
            << "data=_5Aff,l,100 1,1  2,2"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2]"
            << "5x5"
            << "";
        // The bar stands directly after the opacity. It must not spoil that field, which still
        // reads as 100 and gives a1, and the extra separators must add no points.
        QTest::newRow("a bar before B is a record of its own")
            << "data=_5Aff,l,100|B1,1|  2,2B 3,3"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]"
            << "6x6"
            << "";
        // Such a field is handled like any other that is no number: 0, and left out of the maxima.
        // The row guards against a digit being read and the character after it ignored.
        QTest::newRow("a character past ASCII is part of no number")
            << QString::fromUtf8("data=_5Aff,l,100B4\u00e9,3B\u00e9,2B2,\u20ac")
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:0,3 1:0,2 2:2,0]"
            << "5x6"
            << "";
        // The zeros and "1,2" together are exactly MAX_RECORD_LENGTH characters, the longest
        // record accepted. Leading zeros do not change the value, so x is still 1.
        QTest::newRow("a record as long as a record may be")
            << "data=_5Aff,l,100B" + QString(qsizetype(TxtReader::MAX_RECORD_LENGTH) - 3, u'0') +
                   "1,2"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,2]"
            << "4x5"
            << "";
        // The 9,9 after the next & would make the canvas 12x12 if it were read as a point.
        QTest::newRow("data runs to the next &")
            << "x=1&data=_5Aff,l,100B1,1&more=B9,9"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1]"
            << "4x4"
            << "";
        // A tool starts at the number of points before it, so the fill after two points starts at
        // 2 and its own point has that same time.
        QTest::newRow("points are timed across tools")
            << "data=_5Aff,l,100B1,1B2,2B3Aff,f,100B3,3"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2]; "
               "FILL_OLD w3 c0xff/0xff a1/1 s0 p0 h1/1 t0 @2 [2:3,3]"
            << "6x6"
            << "";

        // Tools starting at 0, 3 and 7; the last point at 9.
        const QString threeTools = QStringLiteral(
            "data=_5Aff,l,100B1,1B2,2B3,3B5Aff,l,100B1,1B2,2B3,3B4,4B5Aff,l,100B1,1B2,2B3,3");
        // The entries give 0, 8 and 11. The second tool lowers 8 by 1 to 7 and the third lowers 11
        // by 2 to 9. As 9 is not past the last point's time, that time is appended as well, hence
        // the two nines.
        QTest::newRow("steps shifted onto the tools, end appended")
            << threeTools + "&stepdata=___1||4,4||9,9||12,"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @3 [3:1,1 4:2,2 5:3,3 6:4,4]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @7 [7:1,1 8:2,2 9:3,3]"
            << "7x7"
            << "0,7,9,9";
        // The entries give 0, 8 and 8. Each tool shifts at most one step, so the second tool
        // changes only the first 8, and the other stays because the third tool needs at least 7 +
        // 2 = 9.
        QTest::newRow("repeated step entry")
            << threeTools + "&stepdata=___1||5,6||9,6||9,"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @3 [3:1,1 4:2,2 5:3,3 6:4,4]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @7 [7:1,1 8:2,2 9:3,3]"
            << "7x7"
            << "0,7,8,9";
        QTest::newRow("step entry equal to the last one skipped")
            << threeTools + "&stepdata=___1||5,6||9,7||8,"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @3 [3:1,1 4:2,2 5:3,3 6:4,4]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @7 [7:1,1 8:2,2 9:3,3]"
            << "7x7"
            << "0,7,9";
        // The entries give 0 and 20. The second and third tools both shift the 20, down to 17,
        // which is still past 9. It is then lowered to 9 and nothing is appended.
        QTest::newRow("step past the end lowered to it")
            << threeTools + "&stepdata=___1||2,3||21,"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @3 [3:1,1 4:2,2 5:3,3 6:4,4]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @7 [7:1,1 8:2,2 9:3,3]"
            << "7x7"
            << "0,9";
        // The D stands for 12, so this is the first of these rows again: the letter code is
        // expanded in the steps too, not just in the points.
        QTest::newRow("letter code in the steps")
            << threeTools + "&stepdata=___1||4,4||9,9||D,"
            << "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @0 [0:1,1 1:2,2 2:3,3]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @3 [3:1,1 4:2,2 5:3,3 6:4,4]; "
               "DRAW w5 c0xff/0xff a1/0 s0 p0 h1/1 t0 @7 [7:1,1 8:2,2 9:3,3]"
            << "7x7"
            << "0,7,9,9";
    }
    void records()
    {
        QFETCH(QString, text);
        QFETCH(QString, tools);
        QFETCH(QString, canvas);
        QFETCH(QString, arrPoint);
        const auto outcome = parseTxt(text);
        // A text that fails to parse ends the row here with the reader's own message, before the
        // optional is read.
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        QCOMPARE(formatstest::tools(*outcome.recording), tools);
        QCOMPARE(formatstest::canvas(*outcome.recording), canvas);
        QCOMPARE(formatstest::numbers(outcome.recording->arrPoint), arrPoint);
        QCOMPARE(outcome.recording->fileType, QStringLiteral("txt"));
    }

    // The steps are given as they follow the "___" of a whole text. The first entry adds its first
    // number minus one and each later entry its second number minus one, so "1||4,4||9,9||12,"
    // gives 0, 9 - 1 = 8 and 12 - 1 = 11.
    void stepEntries_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("arrPoint");
        QTest::newRow("first minus one, then second minus one") << "1||4,4||9,9||12,"
                                                                << "0,8,11";
        // An entry is skipped when its second number equals the last stored time. The stored time
        // is already lowered by one, so the repeated 9 is compared with 8 and gets in again.
        QTest::newRow("repeated entry appended again") << "1||5,6||9,6||9,"
                                                       << "0,8,8";
        // Here the second number is 8 and the last stored time is 8 as well, so the entry adds
        // nothing.
        QTest::newRow("skipped when the last equals second") << "1||5,6||9,7||8,"
                                                             << "0,8";
        // An entry counts only once a comma closes it, so the 30 is not read. The next row is the
        // same rule with a single entry.
        QTest::newRow("part after the last comma ignored") << "1||5,6||9,7||30"
                                                           << "0,8";
        QTest::newRow("no comma: no entry") << "1||5"
                                            << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stepEntries()
    {
        QFETCH(QString, steps);
        QFETCH(QString, arrPoint);
        const auto result = TxtReader::stepEndTimes(steps);
        // The message may be evaluated even when the check passes, so error() is only asked for
        // after a failure.
        QVERIFY2(result.ok(), qPrintable(result.ok() ? QString() : result.error()));
        QCOMPARE(formatstest::numbers(*result), arrPoint);
    }

    // Tool number i, counted from 0, looks for the first step from its start plus i up to, but not
    // including, the next tool's start plus i, and lowers it by i. The last two tools have no
    // upper limit. Afterwards a last step past lastTime is lowered to it, otherwise lastTime is
    // appended.
    void stepShift_data()
    {
        QTest::addColumn<QString>("starts");
        QTest::addColumn<double>("lastTime");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("shift, then the end appended") << "0,3,7" << 9.0 << "0,8,11"
                                                      << "0,7,9,9";
        // The second tool looks from 3 + 1 = 4 up to 7 + 1 = 8 and finds nothing, since 8 itself
        // is outside. The third takes 12 down to 10 and the fourth takes 15 down to 12.
        QTest::newRow("a tool that matches nothing") << "0,3,7,10" << 12.0 << "0,8,12,15"
                                                     << "0,8,10,12,12";
        QTest::newRow("shifted twice, then lowered to the end") << "0,3,7" << 9.0 << "0,20"
                                                                << "0,9";
        // The steps are not sorted: 11 goes down by 1 and then by 2 to 8 and stays in front. The
        // end rule looks at the last entry, the 0, and not at the largest.
        QTest::newRow("order of the entries is kept") << "0,3,7" << 9.0 << "11,0"
                                                      << "8,0,9";
        // The lower limit is inclusive: 4 equals 3 + 1, so the step becomes 3.
        QTest::newRow("a step at a tool's lower bound is shifted") << "0,3,7" << 9.0 << "4"
                                                                   << "3,9";
        QTest::newRow("one tool") << "0" << 1.0 << "0"
                                  << "0,1";
        // Without steps the end is not appended either, so a recording with no steps keeps an
        // empty list.
        QTest::newRow("no step: nothing") << "0,3" << 5.0 << ""
                                          << "";
    }
    void stepShift()
    {
        QFETCH(QString, starts);
        QFETCH(double, lastTime);
        QFETCH(QString, before);
        QFETCH(QString, after);
        std::vector<double> arrPoint = list(before);
        // The step times are changed in place and may grow by one entry.
        TxtReader::correctStepTimes(list(starts), arrPoint, lastTime);
        QCOMPARE(formatstest::numbers(arrPoint), after);
    }

    // The shift as its rule reads, one tool after another through every step time: the
    // reader must give the same times, whatever the starts and steps.
    void stepShiftFollowsTheRuleOnAnyInput()
    {
        // The plain form of the rule, kept simple so that it can be checked by reading. It takes
        // the steps by value, so the caller's list stays as it was for the message on a mismatch.
        const auto byTheRule = [](const std::vector<double>& starts, std::vector<double> steps,
                                  double lastTime) {
            const std::size_t n = starts.size();
            for (std::size_t i = 0; i < n; ++i) {
                for (double& p : steps) {
                    // Besides lifting the upper limit for the last two tools, this stops the
                    // condition before starts[i + 1] is read past the end of the list.
                    const bool last2 = i + 2 >= n;
                    if (p >= starts[i] + double(i) && (last2 || p < starts[i + 1] + double(i))) {
                        p -= double(i);
                        // At most one step per tool. The lowered value is what the next tool sees,
                        // so one step can be shifted several times.
                        break;
                    }
                }
            }
            if (!steps.empty()) {
                if (steps.back() > lastTime) {
                    steps.back() = lastTime;
                } else {
                    steps.push_back(lastTime);
                }
            }
            return steps;
        };
        // A fixed seed gives the same 3000 rounds on every run, so a failure can be repeated.
        QRandomGenerator random(1234);
        for (int round = 0; round < 3000; ++round) {
            const int tools = random.bounded(1, 12);
            std::vector<double> starts;
            double t = 0;
            for (int i = 0; i < tools; ++i) {
                // Mostly as a parse makes them; sometimes going down or with fractions.
                const int kind = random.bounded(10);
                // One round in ten jumps to a fresh value from 0 to 19, which can be below the
                // tool before; the others move on by 0 to 3. The half added for kind 1 goes into
                // the list only, so t itself stays whole.
                t = kind == 0 ? double(random.bounded(20)) : t + double(random.bounded(4));
                starts.push_back(kind == 1 ? t + 0.5 : t);
            }
            std::vector<double> steps;
            const int count = random.bounded(0, 8);
            for (int j = 0; j < count; ++j) {
                // From two below zero to well past the last start, so that steps before the first
                // tool and after the last one both occur.
                steps.push_back(double(random.bounded(-2, int(t) + 20)) +
                                (random.bounded(4) == 0 ? 0.25 : 0.0));
            }
            const double lastTime = t + double(random.bounded(5));
            std::vector<double> got = steps;
            TxtReader::correctStepTimes(starts, got, lastTime);
            const std::vector<double> want = byTheRule(starts, steps, lastTime);
            // Exact comparison is fine here: all values are whole numbers, halves or quarters,
            // which a double holds without rounding.
            QVERIFY2(got == want,
                     qPrintable(QStringLiteral("starts %1 steps %2: %3, not %4")
                                    .arg(formatstest::numbers(starts), formatstest::numbers(steps),
                                         formatstest::numbers(got), formatstest::numbers(want))));
        }
    }

    void sampleRecording()
    {
        // Expanded, the points are 12,14 and 16,18. This checks the fields of the recording
        // directly, without the text form that the table rows compare.
        const auto outcome =
            parseTxt(QStringLiteral("data=_5Aff0000,l,100BD,EBF,G&stepdata=___1||2,"));
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        const DecodedRecording& r = *outcome.recording;
        QCOMPARE(r.arrTool.size(), std::size_t(1));
        const auto& tool = r.arrTool[0];
        QCOMPARE(tool.name, QStringLiteral("DRAW"));
        QCOMPARE(tool.holst, QStringLiteral("Drawing"));
        QCOMPARE(tool.pxLine, 5.0);
        QCOMPARE(tool.lineColor, double(0xff0000));
        QCOMPARE(tool.bgColor, double(0xff0000));
        QCOMPARE(tool.alphaLine, 1.0);
        // A pen has its background colour set like the line colour, but with no opacity.
        QCOMPARE(tool.alphaBg, 0.0);
        QCOMPARE(tool.typeLine, 0);
        QCOMPARE(r.arrDraw.size(), std::size_t(1));
        QVERIFY(r.arrDraw[0].points);
        QCOMPARE(r.arrDraw[0].count(), 2);
        const auto& p0 = (*r.arrDraw[0].points)[0];
        const auto& p1 = (*r.arrDraw[0].points)[1];
        QCOMPARE((std::array<std::uint32_t, 3>{p0.time, p0.x, p0.y}),
                 (std::array<std::uint32_t, 3>{0, 12, 14}));
        QCOMPARE((std::array<std::uint32_t, 3>{p1.time, p1.x, p1.y}),
                 (std::array<std::uint32_t, 3>{1, 16, 18}));
        QCOMPARE(r.width, 19.0);
        QCOMPARE(r.height, 21.0);
        QCOMPARE(r.arrTimeTool, std::vector<double>{0});
        // The one step ends at 0; the end fix-up appends the last point's time.
        QCOMPARE(r.arrPoint, (std::vector<double>{0, 1}));
        QCOMPARE(r.fileType, QStringLiteral("txt"));
    }

    // An empty list, not one that holds only the end time: the last point's time is appended only
    // where there is at least one step.
    void withoutStepsNoShiftNoFixUp()
    {
        const auto outcome = parseTxt(QStringLiteral("data=_5Aff0000,l,100BD,EBF,G"));
        QVERIFY(outcome.recording);
        QVERIFY(outcome.recording->arrPoint.empty());
    }

    // Batches of 50 records 2 ms apart; the hand-over 50 ms after the last one.
    void batches_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<double>("handOverAt");
        QTest::newRow("two records") << 2 << 52.0;
        QTest::newRow("exactly 50") << 50 << 52.0;
        QTest::newRow("51") << 51 << 54.0;
        QTest::newRow("120 in three batches") << 120 << 56.0;
    }
    void batches()
    {
        QFETCH(int, records);
        QFETCH(double, handOverAt);
        QString text = QStringLiteral("data=_5Aff,l,100");
        for (int i = 1; i < records; ++i) {
            // Both places take the same value, from 1 to 90, so no coordinate is raised and the
            // canvas stays small. The loop starts at 1 because the tool is the first record.
            text += QStringLiteral("B%1,%1").arg(i % 90 + 1);
        }
        const auto outcome = parseTxt(text);
        QVERIFY2(outcome.recording, qPrintable(outcome.failure.value_or(QString())));
        QCOMPARE(outcome.calls, 1);
        // The clock advances in whole seconds, so read the time the hand-over ran at.
        QCOMPARE(outcome.doneAt, handOverAt);
        // No point may be lost or read twice where one batch ends and the next begins.
        QCOMPARE(outcome.recording->arrDraw[0].count(), records - 1);
    }

    // After each batch the share of the data value read so far, rounded up; records of one
    // length make it the share of the records.
    void eachBatchReportsItsProgress()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        QList<int> reports;
        int loaded = 0;
        reader.setOnProgress([&](int percent) { reports << percent; });
        reader.setOnLoaded([&](DecodedRecording) { ++loaded; });
        // "5,1,l" is as long as "12,34", which the equal shares depend on. With 120 records the
        // first batch is 50 / 120 = 41.7, reported as 42, and the second 100 / 120 = 83.3,
        // reported as 84.
        QString text = QStringLiteral("data=_5,1,l");
        for (int i = 1; i < 120; ++i) {
            text += QStringLiteral("B12,34");
        }
        // The steps are not part of the data value, so they do not change the percentages.
        reader.processStr(text + QStringLiteral("&stepdata=___1||1,"));
        time.advance(60);
        QCOMPARE(loaded, 1);
        QCOMPARE(reports, (QList<int>{42, 84, 100}));

        // A stop from the report ends the parse there.
        reports.clear();
        reader.setOnProgress([&](int percent) {
            reports << percent;
            // The stop comes from inside the batch that is reporting, so that batch must not go on
            // to schedule the next one. The count of loads stays at 1 from the parse before.
            reader.stop();
        });
        reader.processStr(text);
        time.advance(60);
        QCOMPARE(reports, QList<int>{42});
        QCOMPARE(loaded, 1);
        QVERIFY(!reader.isParsing());
    }

    void theEventLoopRunsBetweenBatches()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        int loaded = 0;
        reader.setOnLoaded([&](DecodedRecording) { ++loaded; });
        QString text = QStringLiteral("data=_5Aff,l,100");
        for (int i = 1; i < 120; ++i) {
            text += QStringLiteral("B3,3");
        }
        reader.processStr(text);
        QCOMPARE(reader.currentStr, text);
        QVERIFY(reader.isParsing());
        // The batches run at 2, 4 and 6 ms, so at 5.9 the third is still to come.
        time.advance(5.9); // two batches
        QVERIFY(reader.isParsing());
        time.advance(50); // third at 6, hand-over at 56
        // At 55.9 all records are read, but the reader counts as parsing until the hand-over at
        // 56.
        QVERIFY(reader.isParsing());
        QCOMPARE(loaded, 0);
        time.advance(0.1);
        QCOMPARE(loaded, 1);
        QVERIFY(!reader.isParsing());
        QVERIFY(reader.tutorialLoaded);
    }

    // The screen's way: the text is looked through on a worker thread, then the batches run
    // on the timer as ever; a stop before that drops it all.
    void preparesInTheBackground()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        std::optional<DecodedRecording> loaded;
        int calls = 0;
        reader.setOnLoaded([&](DecodedRecording r) {
            loaded = std::move(r);
            ++calls;
        });
        reader.setOnFailed([&](const QString&) { ++calls; });
        const QString text = QStringLiteral("data=_5Aff,l,100B1,1B2,2&stepdata=___1||2,");
        reader.processStrInBackground(text);
        QVERIFY(reader.isParsing());
        QElapsedTimer clock;
        clock.start();
        // Two clocks are at work: processEvents lets the worker's result arrive in real time, and
        // advance then runs the batches on the virtual timer. The real-time limit of ten seconds
        // keeps a lost result from hanging the test.
        while (reader.isParsing() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            time.advance(1);
        }
        QCOMPARE(calls, 1);
        QVERIFY(loaded);
        // Same tools and points as the direct way, so the worker changes only where the
        // preparation runs.
        QCOMPARE(formatstest::tools(*loaded), formatstest::tools(*parseTxt(text).recording));
        QCOMPARE(reader.currentStr, text);

        TxtReader dropped;
        dropped.setOnLoaded([&](DecodedRecording) { ++calls; });
        dropped.setOnFailed([&](const QString&) { ++calls; });
        dropped.processStrInBackground(text);
        // Stopped at once, while the worker may still be busy with the text; the reader must count
        // as idle without waiting for it.
        dropped.stop();
        QVERIFY(!dropped.isParsing());
        // The order matters for the proof: first the worker finishes, then the event loop gets
        // time to deliver its result, then the virtual clock passes any batch and hand-over. The
        // counter still holds only the call from the first reader.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(20);
        time.advance(1000);
        QCOMPARE(calls, 1);
    }

    void stopDropsTheParse()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        int calls = 0;
        reader.setOnLoaded([&](DecodedRecording) { ++calls; });
        reader.setOnFailed([&](const QString&) { ++calls; });
        reader.processStr(QStringLiteral("data=_5Aff,l,100B1,1"));
        // At 10 ms the only batch has run and the hand-over is waiting for 52, so the stop has to
        // cancel a finished parse and not just one under way.
        time.advance(10);
        reader.stop();
        time.advance(1000);
        QCOMPARE(calls, 0);
        QVERIFY(!reader.tutorialLoaded);
    }

    void aNewParseReplacesTheRunningOne()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        std::vector<DecodedRecording> loaded;
        reader.setOnLoaded([&](DecodedRecording r) { loaded.push_back(std::move(r)); });
        reader.processStr(QStringLiteral("data=_5Aff,l,100B1,1"));
        // The first parse is read by now but would hand over only at 52. The second starts at 30
        // and must take its place, with no late hand-over of the first.
        time.advance(30);
        reader.processStr(QStringLiteral("data=_9Aff,f,100B2,2"));
        time.advance(1000);
        QCOMPARE(loaded.size(), std::size_t(1));
        QCOMPARE(loaded[0].arrTool[0].name, QStringLiteral("FILL_OLD"));
    }

    // The screen may start the next tutorial from inside the hand-over of the last one.
    void theCallbackMayStartTheNextParse()
    {
        platform::timing::VirtualTime time;
        TxtReader reader;
        std::vector<QString> names;
        reader.setOnLoaded([&](DecodedRecording r) {
            names.push_back(r.arrTool[0].name);
            // Only the first hand-over starts another parse; without this condition each one would
            // start the next. It also means the reader must not reset its state after the
            // callback, or it would wipe out the parse just begun.
            if (names.size() == 1) {
                reader.processStr(QStringLiteral("data=_5Aff,a,100B1,1"));
            }
        });
        reader.processStr(QStringLiteral("data=_5Aff,f,100B1,1"));
        time.advance(1000);
        QCOMPARE(names, (std::vector<QString>{QStringLiteral("FILL_OLD"), QStringLiteral("AIR")}));
        QVERIFY(!reader.isParsing());
    }

    void theCallbackMayDestroyTheReader()
    {
        platform::timing::VirtualTime time;
        auto reader = std::make_unique<TxtReader>();
        bool loaded = false;
        reader->setOnLoaded([&](DecodedRecording) {
            // Set before the reset, because destroying the reader may also destroy this running
            // callback and its captures. For the same reason the reader cannot touch its own
            // members once the callback has been called.
            loaded = true;
            reader.reset();
        });
        reader->processStr(QStringLiteral("data=_5Aff,l,100B1,1"));
        time.advance(1000);
        QVERIFY(loaded);
        QVERIFY(!reader);
    }
};

QTEST_GUILESS_MAIN(tst_TxtReader)
#include "tst_TxtReader.moc"
