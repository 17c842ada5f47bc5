/*
 * Compares the drawing records, the tool names, the tool table and the tool report with fixed
 * expected values. One table of doubles goes through the two 32-bit conversions and then through
 * record fields, which have to give the same results. Two tests give constructor arguments
 * different values, so that a swapped pair shows up in the wrong field. The last test follows the
 * whole path: a recorded stroke goes into a context, a table entry builds the tool from it and
 * starts it, and the signal it emits is compared with the recorded point.
 */
#include "RecordingBuilder.h"

#include "drawing/Draw_.h"
#include "drawing/NumberStore.h"
#include "drawing/StopTimerEvent.h"
#include "drawing/ToolNames.h"
#include "drawing/ToolTable.h"
#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include "platform/timing/VirtualTime.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

using namespace drawing;

class tst_ToolRecords : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name without it, and calls
    // that one once for each row added here.
    void wrappingStores_data();
    void wrappingStores();
    void pointConstructorTakesTimeFirst();
    void toolConstructorKeepsFieldOrder();
    void balloonConstructorOrderDiffersFromFields();
    void reportTypes();
    void tableHasBuiltToolsAndSkipsOthers();
    void tableEntryBuildsAndStartsTool();
};

// Both results in a row are the same 32 bits, read once as unsigned and once as signed. The value
// is cut toward zero first and then reduced modulo 2^32: -2.7 becomes -2, which is 4294967296 - 2
// = 4294967294 unsigned. Cutting after the reduction would give a different number for negative
// fractions.
void tst_ToolRecords::wrappingStores_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<quint32>("unsignedStore");
    QTest::addColumn<qint32>("integerStore");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << 0u << 0;
    QTest::newRow("negative zero") << -0.0 << 0u << 0;
    QTest::newRow("whole") << 42.0 << 42u << 42;
    QTest::newRow("fraction truncates") << 2.5 << 2u << 2;
    QTest::newRow("just below one") << 0.999 << 0u << 0;
    QTest::newRow("negative fraction truncates toward zero") << -0.5 << 0u << 0;
    QTest::newRow("minus one wraps") << -1.0 << 4294967295u << -1;
    QTest::newRow("minus 2.7 truncates then wraps") << -2.7 << 4294967294u << -2;
    QTest::newRow("largest unsigned") << 4294967295.0 << 4294967295u << -1;
    QTest::newRow("two to the 32 wraps to zero") << 4294967296.0 << 0u << 0;
    QTest::newRow("two to the 32 plus 5") << 4294967301.0 << 5u << 5;
    // Only the top bit is set, so the signed reading is the lowest qint32 while the unsigned one
    // stays positive.
    QTest::newRow("two to the 31")
        << 2147483648.0 << 2147483648u << std::numeric_limits<qint32>::min();
    QTest::newRow("minus two to the 31")
        << -2147483648.0 << 2147483648u << std::numeric_limits<qint32>::min();
    QTest::newRow("minus two to the 32 minus 3") << -4294967299.0 << 4294967293u << -3;
    // Either side of 2^62, where the whole-number shortcut ends.
    QTest::newRow("just below 2^62") << 4611686018427387904.0 - 1024.0 * 3 << 4294964224u << -3072;
    // Doubles of this size are 1024 apart, so the sum is exact. 2^62 and 2^33 are multiples of
    // 2^32 and drop out, which leaves 2048.
    QTest::newRow("2^62 plus 2^33 plus 2^11")
        << 4611686018427387904.0 + 8589934592.0 + 2048.0 << 2048u << 2048;
    QTest::newRow("minus 2^62 plus 3 times 1024")
        << -4611686018427387904.0 + 1024.0 * 3 << 3072u << 3072;
    // Too large for a 64-bit integer, so a plain cast cannot produce the remainder. The two
    // results of the negative row are the complement: 4294967296 - 1661992960 = 2632974336.
    QTest::newRow("huge 1e20") << 1e20 << 1661992960u << 1661992960;
    QTest::newRow("huge negative -1e20") << -1e20 << 2632974336u << -1661992960;
    // NaN and the infinities have no remainder, and 0 is expected for them.
    QTest::newRow("NaN") << nan << 0u << 0;
    QTest::newRow("infinity") << inf << 0u << 0;
    QTest::newRow("minus infinity") << -inf << 0u << 0;
    QTest::newRow("colour") << double(0xff8000) << 0xff8000u << 0xff8000;
}

void tst_ToolRecords::wrappingStores()
{
    QFETCH(double, value);
    QFETCH(quint32, unsignedStore);
    QFETCH(qint32, integerStore);
    QCOMPARE(toUnsigned32(value), unsignedStore);
    QCOMPARE(toInteger32(value), integerStore);

    // The record fields store the same way.
    TypeDrawAll point(value, value, value);
    // The three arguments are equal, so these checks hold whatever the argument order is;
    // pointConstructorTakesTimeFirst covers the order.
    QCOMPARE(point.x, unsignedStore);
    QCOMPARE(point.y, unsignedStore);
    QCOMPARE(point.time, unsignedStore);
    TypeTool tool = RecordingBuilder::record(ToolNames::DRAW);
    tool.setTypeLine(value);
    QCOMPARE(tool.typeLine, integerStore);
}

void tst_ToolRecords::pointConstructorTakesTimeFirst()
{
    // Three different numbers show which argument lands in which field. The fractions are cut, not
    // rounded: 100.9 is stored as 100.
    const TypeDrawAll point(7, 100.9, 200.2);
    QCOMPARE(point.time, 7u);
    QCOMPARE(point.x, 100u);
    QCOMPARE(point.y, 200u);
    QCOMPARE(TypeDrawAll::CLASS_ALIAS, QStringLiteral("Ascript.TypeDrawAll"));
    QCOMPARE(TypeTool::CLASS_ALIAS, QStringLiteral("Ascript.TypeTool"));
}

void tst_ToolRecords::toolConstructorKeepsFieldOrder()
{
    // No two numeric arguments are equal, so two swapped parameters cannot go unnoticed. Only the
    // last one is stored as an integer, 3.9 becoming 3; the other numbers keep their fractions.
    const TypeTool tool(QStringLiteral("Sketching"), QStringLiteral("DRAW"), 1, 2, 3, 0.4, 0.5, 6,
                        7, 0.8, 0.9, 3.9);
    QCOMPARE(tool.holst, QStringLiteral("Sketching"));
    QVERIFY(tool.isSketching());
    QCOMPARE(tool.name, QStringLiteral("DRAW"));
    QCOMPARE(tool.pxLine, 1.0);
    QCOMPARE(tool.lineColor, 2.0);
    QCOMPARE(tool.bgColor, 3.0);
    QCOMPARE(tool.alphaLine, 0.4);
    QCOMPARE(tool.alphaBg, 0.5);
    QCOMPARE(tool.sizeAirSmugleBrush, 6.0);
    QCOMPARE(tool.posBrush, 7.0);
    QCOMPARE(tool.alphaHolst1, 0.8);
    QCOMPARE(tool.alphaHolst2, 0.9);
    QCOMPARE(tool.typeLine, 3);
    QVERIFY(!RecordingBuilder::record(ToolNames::DRAW).isSketching());
}

void tst_ToolRecords::balloonConstructorOrderDiffersFromFields()
{
    // Time, x and y are unsigned fields, so 30.7 is stored as 30 and -1 wraps to 4294967295. The
    // sizes and colours stay doubles, which is why the expected colours are converted before the
    // comparison. The opacity comes last, far from the colours.
    const TypeBalloon state(QStringLiteral("Drawing"), 12, 30.7, -1, 2, 0x111111, 0x222222, 14,
                            0x333333, QStringLiteral("Bold"), 90, 60, 20, 25, 5,
                            QStringLiteral("right"), QStringLiteral("center"),
                            QStringLiteral("Hello"), 0.5);
    QCOMPARE(state.holst, QStringLiteral("Drawing"));
    QCOMPARE(state.time, 12u);
    QCOMPARE(state.x, 30u);
    QCOMPARE(state.y, 4294967295u);
    QCOMPARE(state.pxLine, 2.0);
    QCOMPARE(state.lineColor, double(0x111111));
    QCOMPARE(state.bgColor, double(0x222222));
    QCOMPARE(state.sizeText, 14.0);
    QCOMPARE(state.textColor, double(0x333333));
    QCOMPARE(state.typeText, QStringLiteral("Bold"));
    QCOMPARE(state.wi, 90.0);
    QCOMPARE(state.he, 60.0);
    QCOMPARE(state.wiTri, 20.0);
    QCOMPARE(state.heTri, 25.0);
    QCOMPARE(state.offs, 5.0);
    QCOMPARE(state.type, QStringLiteral("right"));
    QCOMPARE(state.align, QStringLiteral("center"));
    QCOMPARE(state.txt, QStringLiteral("Hello"));
    QCOMPARE(state.alphaColor, 0.5);
}

void tst_ToolRecords::reportTypes()
{
    // A tool's report carries the point itself and takes its time from it; the player tells
    // progress from the end by the type alone, and the declared "exit_cur_time" is neither.
    struct Reporter final : ITool {
        // Empty bodies are enough, since the test calls only report, which the using declaration
        // below makes callable from here.
        void onTimerComplete() override {}
        void speed(double) override {}
        void stopDraw() override {}
        using ITool::report;
    } tool;
    // A lambda connected without a context object runs directly inside the emit, so the list is
    // filled when report returns and no event loop is needed.
    QList<StopTimerEvent> heard;
    QObject::connect(&tool, &ITool::stopTimerEvent,
                     [&heard](const StopTimerEvent& event) { heard.append(event); });
    // The largest unsigned time has to arrive as 4294967295.0; a detour through a signed 32-bit
    // integer would turn it into -1.
    auto point = std::make_shared<TypeDrawAll>(4294967295.0, 1, 2);
    tool.report(QStringLiteral("cur_time"), point);
    tool.report(QStringLiteral("stop_exit_cur_time"), point);
    tool.report(QStringLiteral("exit_cur_time"), nullptr);
    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[0].curTime, 4294967295.0);
    // The addresses are compared, because the event has to share the reported point and not carry
    // a copy of it.
    QCOMPARE(heard[0].cur.get(), point.get());
    QVERIFY(heard[0].isCurTime() && !heard[0].isStopExitCurTime());
    QVERIFY(heard[1].isStopExitCurTime() && !heard[1].isCurTime());
    QVERIFY(!heard[2].isCurTime() && !heard[2].isStopExitCurTime());
    // With no point to take a time from, the event reports 0.
    QCOMPARE(heard[2].curTime, 0.0);
    QVERIFY(heard[0].bubbles());
    QVERIFY(!heard[0].cancelable());

    // The expected counts match 17 divided by the argument, rounded up: 17 / 8.5 is 2, 17 / (17 /
    // 1.5) is 1.5 and gives 2, 17 / (34 / 1.5) is 0.75 and gives 1.
    QCOMPARE(ITool::batchSize(17), 1);
    QCOMPARE(ITool::batchSize(34), 1);
    QCOMPARE(ITool::batchSize(8.5), 2);
    QCOMPARE(ITool::batchSize(17 / 1.5), 2);
    QCOMPARE(ITool::batchSize(34 / 1.5), 1);
    QCOMPARE(ITool::batchSize(17 / 2.1), 3);
    QCOMPARE(ITool::batchSize(34 / 2.1), 2);
    // The quotient is 17 * 17 = 289 exactly, so a rounding error in the division must not push the
    // result up to 290.
    QCOMPARE(ITool::batchSize(1.0 / 17), 289);
    // Zero and NaN give no usable quotient; the batch still has one step.
    QCOMPARE(ITool::batchSize(0), 1);
    QCOMPARE(ITool::batchSize(std::numeric_limits<double>::quiet_NaN()), 1);
}

void tst_ToolRecords::tableHasBuiltToolsAndSkipsOthers()
{
    const ToolTable table = ToolTable::standard();
    // List equality includes the order, so moving a name fails here as well as adding or dropping
    // one.
    QCOMPARE(ToolNames::toolNames(), QStringList({"DRAW", "LINE", "AIR", "FILL_OLD", "FILL",
                                                  "BRUSH", "LASTIC", "SMUDGE", "BALLOON"}));
    for (const QString& name : {ToolNames::DRAW, ToolNames::LINE, ToolNames::AIR}) {
        QVERIFY2(table.find(name), qPrintable(name));
    }
    // Every name the table knows is a tool name; CLEAR and unknown names have no tool.
    for (const QString& name : table.names()) {
        QVERIFY2(ToolNames::toolNames().contains(name), qPrintable(name));
    }
    QVERIFY(!table.find(ToolNames::CLEAR));
    QVERIFY(!table.find(QStringLiteral("SPRAY")));
    QVERIFY(!table.find(QString()));
    // The lookup is case-sensitive.
    QVERIFY(!table.find(QStringLiteral("draw")));
}

void tst_ToolRecords::tableEntryBuildsAndStartsTool()
{
    platform::timing::VirtualTime time;
    const ToolTable table = ToolTable::standard();
    RecordingBuilder rec;
    rec.draw({{10, 10}, {20, 20}, {30, 10}});

    ToolContext context;
    context.layer = std::make_shared<platform::display::Container>();
    // The record and the points come from the same index of the recording, so the tool gets the
    // settings that belong to its stroke.
    context.record = rec.arrTool[0];
    context.items = rec.arrDraw[0];
    context.minWidth = 300;
    context.minHeight = 200;

    const ToolEntry* entry = table.find(ToolNames::DRAW);
    QVERIFY(entry);
    std::shared_ptr<ITool> tool = entry->create(context);
    QVERIFY(dynamic_cast<Draw_*>(tool.get()));
    // Once the tool is created, the layer measures minWidth by minHeight, though the stroke itself
    // only reaches 30 by 20.
    QCOMPARE(context.layer->width(), 300.0);
    QCOMPARE(context.layer->height(), 200.0);
    tool->speed(17);
    // The spy has to listen before start, because the signal is emitted during that call.
    QSignalSpy spy(tool.get(), &ITool::stopTimerEvent);
    ToolStart run;
    // Position 2 is the last of the three points, so the run covers the whole stroke. The signal
    // is counted right after start returns, so with speedDraw set the stroke has to finish inside
    // the call.
    run.goToPosForTool = 2;
    run.speedDraw = true;
    run.endTime = 2;
    run.goToTime = 2;
    entry->start(*tool, context, run);
    QCOMPARE(spy.count(), 1);
    const auto event = spy.at(0).at(0).value<StopTimerEvent>();
    QCOMPARE(event.type, StopTimerEvent::STOP_EXIT_CUR_TIME);
    QCOMPARE(event.curTime, 2.0);
    // The event points at the recording's own last point, not at a copy.
    QCOMPARE(event.cur.get(), &(*context.items.points)[2]);
    QCOMPARE(context.layer->numChildren(), 1);
}

QTEST_MAIN(tst_ToolRecords)
#include "tst_ToolRecords.moc"
