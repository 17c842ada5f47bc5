#include "PlayerFixture.h"
#include "RecordingBuilder.h"

#include "player/Tutorial.h"
#include "player/TutorialEvent.h"

#include "drawing/ToolTable.h"
#include "platform/timing/RunToken.h"
#include "platform/timing/VirtualTime.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using player::Tutorial;
using player::TutorialEvent;
using testsupport::FakeHost;
using testsupport::makePlayer;

namespace {

constexpr double W = 400;
constexpr double H = 300;
// A spot that no stroke covers: it shows the colour of the last flood fill drawn.
constexpr int BACKGROUND_X = 390;
constexpr int BACKGROUND_Y = 290;

const QRgb STROKE_COLOURS[] = {0xff0000, 0x00aa00, 0x0000ff, 0xaa00aa, 0x00aaaa, 0x888800};
const QRgb FILL_COLOURS[] = {0xffcc00, 0x66ccff, 0xcc6666, 0x99ff99, 0xccccff, 0x996633};

// A recording written as its uses: "F" is a one-point flood fill, a number a stroke of that
// many points, and "|" a step end after the use before it. "18 | F" is a stroke of times 0…17
// ending a step, then a fill at time 18 (the end time, appended as the last step end).
//
// Stroke k runs along y = 20 + 25 k from x = 20 in steps of 20; fill k floods the
// background with its own colour, so the picture tells exactly which items have been drawn.
struct Recording {
    RecordingBuilder rec;
    // Per use: its kind ('F' or 'S'), its index among uses of that kind and its start time.
    struct Use {
        char kind;
        int index;
        int start;
        int count;
    };
    std::vector<Use> uses;
    std::vector<double> stepEnds; // as the player keeps them, the end time appended
    double endTime = 0;

    explicit Recording(const QString& text)
    {
        int strokes = 0;
        int fills = 0;
        for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QLatin1String("|")) {
                rec.stepEnd();
                continue;
            }
            const int start = int(rec.nextTime());
            if (token == QLatin1String("F")) {
                RecordingPen pen;
                pen.bgColor = FILL_COLOURS[fills];
                rec.use(drawing::ToolNames::FILL, {QPointF(BACKGROUND_X, BACKGROUND_Y)}, pen);
                uses.push_back({'F', fills++, start, 1});
                continue;
            }
            const int n = token.toInt();
            RecordingPen pen;
            pen.lineColor = STROKE_COLOURS[strokes];
            pen.pxLine = 6;
            std::vector<QPointF> at;
            for (int i = 0; i < n; ++i) {
                at.emplace_back(20 + 20 * i, 20 + 25 * strokes);
            }
            rec.draw(at, pen);
            uses.push_back({'S', strokes++, start, n});
        }
        endTime = rec.endTime();
        stepEnds = rec.arrPoint;
        if (!stepEnds.empty() && stepEnds.back() < endTime) {
            stepEnds.push_back(endTime);
        }
    }

    int steps() const { return int(stepEnds.size()); }

    // What the canvas must show once every item up to and including time t has been drawn
    // (t = -1: nothing): per stroke the number of its points after the first that show, then
    // the letter of the fill whose colour the background has.
    QString expected(double t) const
    {
        QStringList parts;
        QChar background = QLatin1Char('-');
        for (const Use& use : uses) {
            const int drawn = std::clamp(int(t) - use.start + 1, 0, use.count);
            if (use.kind == 'S') {
                parts << QString::number(std::max(0, drawn - 1));
            } else if (drawn > 0) {
                background = QChar(QLatin1Char('A').unicode() + use.index);
            }
        }
        return parts.join(QLatin1Char(',')) + QLatin1Char('/') + background;
    }

    // The same, read from a picture of the canvas.
    QString seen(const QImage& image) const
    {
        QStringList parts;
        for (const Use& use : uses) {
            if (use.kind != 'S') {
                continue;
            }
            int shown = 0;
            for (int i = 1; i < use.count; ++i) {
                const QRgb p = image.pixel(20 + 20 * i, 20 + 25 * use.index);
                shown += qAlpha(p) == 255 && (p & 0xffffff) == STROKE_COLOURS[use.index];
            }
            parts << QString::number(shown);
        }
        QChar background = QLatin1Char('-');
        const QRgb p = image.pixel(BACKGROUND_X, BACKGROUND_Y);
        for (int k = 0; k < int(std::size(FILL_COLOURS)); ++k) {
            if (qAlpha(p) == 255 && (p & 0xffffff) == FILL_COLOURS[k]) {
                background = QChar(QLatin1Char('A').unicode() + k);
            }
        }
        return parts.join(QLatin1Char(',')) + QLatin1Char('/') + background;
    }
};

// The recordings every navigation test runs over: one-point steps at the start, in the middle
// and at the end, and around an ordinary one for comparison.
void addRecordings()
{
    QTest::addColumn<QString>("recording");
    QTest::newRow("one-point step at the start") << QStringLiteral("F | 11 | 11");
    QTest::newRow("one-point step in the middle") << QStringLiteral("11 | F | 11");
    QTest::newRow("one-point step ending the recording") << QStringLiteral("18 | F");
    QTest::newRow("one-point steps at both ends and inside")
        << QStringLiteral("F | F | 11 | F | F");
    QTest::newRow("only one-point steps") << QStringLiteral("F | F | F");
    QTest::newRow("ordinary steps") << QStringLiteral("11 | 11 | 11");
}

} // namespace

// Back, Forward, Play, the step list and the slider over recordings with one-point steps:
// each lands on every step end, drawn up to it, with the next step's row selected.
class TstTutorialNavigation final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstRenderDrawsEverything_data() { addRecordings(); }
    void firstRenderDrawsEverything();
    void forwardLandsOnEveryStepEnd_data() { addRecordings(); }
    void forwardLandsOnEveryStepEnd();
    void backStepsDownThroughEveryStep_data() { addRecordings(); }
    void backStepsDownThroughEveryStep();
    void playPausesAtEveryStepEndAndBackReplaysIt_data() { addRecordings(); }
    void playPausesAtEveryStepEndAndBackReplaysIt();
    void stepListRowPlaysItsStep_data() { addRecordings(); }
    void stepListRowPlaysItsStep();
    void sliderLandsOnEveryStepEnd_data() { addRecordings(); }
    void sliderLandsOnEveryStepEnd();

    void reachedTheEndStaysTrueAcrossReplay_data() { addRecordings(); }
    void reachedTheEndStaysTrueAcrossReplay();
    void oneFillAfterTheLastStepEndIsPlayedWithoutStepEnds();

    void everyNewRunMakesTheToolTokenStale_data();
    void everyNewRunMakesTheToolTokenStale();

private:
    void load(const Recording& r);
    void finish(double ms = 3000) { m_time->advance(ms); }
    QString seen(const Recording& r) const { return r.seen(m_player->renderCanvas()); }
    // The row the list shows for a step index (the list has one row per step end).
    static int rowFor(const Recording& r, int index) { return std::clamp(index, 0, r.steps() - 1); }
    // Plays until the next pause or stop.
    void playStep();

    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<Tutorial> m_player;
    std::unique_ptr<QSignalSpy> m_events;
};

void TstTutorialNavigation::init()
{
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_host = std::make_unique<FakeHost>();
    m_player = makePlayer(*m_host, W, H);
    m_events = std::make_unique<QSignalSpy>(m_player.get(), &Tutorial::tutorialEvent);
}

void TstTutorialNavigation::cleanup()
{
    m_events.reset();
    m_player.reset();
    m_host.reset();
    m_time.reset();
}

void TstTutorialNavigation::load(const Recording& r)
{
    m_player->initXML(W, H, r.rec.arrTool, r.rec.arrDraw, r.rec.arrTimeTool, r.rec.arrPoint,
                      Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    finish();
}

void TstTutorialNavigation::playStep()
{
    m_player->goPlay();
    finish();
}

void TstTutorialNavigation::firstRenderDrawsEverything()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    QCOMPARE(m_player->getArrPoint(), r.stepEnds);
    QCOMPARE(seen(r), r.expected(r.endTime));
    QCOMPARE(m_player->selectedStepRow(), 0);
    QCOMPARE(m_player->getCurPoint(), -1);
    QVERIFY(!m_host->busy);
    QCOMPARE(m_host->nextTutorials, 0);
}

void TstTutorialNavigation::forwardLandsOnEveryStepEnd()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    for (int i = 0; i < r.steps(); ++i) {
        const QByteArray where = "Forward number " + QByteArray::number(i + 1);
        m_player->clickForward();
        finish();
        QVERIFY2(seen(r) == r.expected(r.stepEnds[i]), where);
        QVERIFY2(m_player->getCurPoint() == i + 1, where);
        QVERIFY2(m_player->selectedStepRow() == rowFor(r, i + 1), where);
        QVERIFY2(!m_host->busy && !m_player->scr().visible(), where);
        // Only the Forward that draws the last step reaches the end.
        QVERIFY2(m_host->nextTutorials == (i == r.steps() - 1 ? 1 : 0), where);
    }
}

void TstTutorialNavigation::backStepsDownThroughEveryStep()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    for (int i = 0; i < r.steps(); ++i) {
        m_player->clickForward();
        finish();
    }
    QCOMPARE(m_player->getCurPoint(), r.steps());

    // Each Back shows the drawing up to the end of the step before and selects that step.
    for (int row = r.steps() - 1; row >= 0; --row) {
        const QByteArray where = "Back to row " + QByteArray::number(row);
        m_player->clickBack();
        finish();
        // Row 0: the first item only, or nothing when the first step is that item alone.
        const double upTo = row > 0 ? r.stepEnds[row - 1] : (r.stepEnds[0] == 0 ? -1 : 0);
        QVERIFY2(seen(r) == r.expected(upTo), where + ": " + qPrintable(seen(r)));
        QVERIFY2(m_player->getCurPoint() == row, where);
        QVERIFY2(m_player->selectedStepRow() == row, where);
        QVERIFY2(!m_host->busy && !m_player->scr().visible(), where);
        QVERIFY2(m_player->btnPlayVisible(), where);
    }

    // From row 0, Play plays the first step and pauses at its end.
    playStep();
    QCOMPARE(seen(r), r.expected(r.stepEnds[0]));
    QCOMPARE(m_player->getCurTime(), r.stepEnds[0] + 1);
    QCOMPARE(m_player->selectedStepRow(), rowFor(r, 1));
}

void TstTutorialNavigation::playPausesAtEveryStepEndAndBackReplaysIt()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    m_events->clear();
    int ends = 0;
    for (int s = 0; s < r.steps(); ++s) {
        const QByteArray where = "step " + QByteArray::number(s);
        playStep();
        QVERIFY2(seen(r) == r.expected(r.stepEnds[s]), where + ": " + qPrintable(seen(r)));
        QVERIFY2(m_player->getCurTime() == r.stepEnds[s] + 1, where);
        QVERIFY2(m_player->selectedStepRow() == rowFor(r, s + 1), where);
        QVERIFY2(m_player->btnPlayVisible(), where);
        ends += s == r.steps() - 1;
        QVERIFY2(m_host->nextTutorials == ends, where);

        // Back from here lands on step s, and Play then plays it again to the same end.
        m_player->clickBack();
        finish();
        QVERIFY2(m_player->selectedStepRow() == s, where);
        if (s > 0) {
            QVERIFY2(seen(r) == r.expected(r.stepEnds[s - 1]), where);
        }
        playStep();
        QVERIFY2(seen(r) == r.expected(r.stepEnds[s]), where + " again");
        QVERIFY2(m_player->getCurTime() == r.stepEnds[s] + 1, where + " again");
        QVERIFY2(m_player->selectedStepRow() == rowFor(r, s + 1), where + " again");
        ends += s == r.steps() - 1;
        QVERIFY2(m_host->nextTutorials == ends, where + " again");
    }
    // A step-end pause sends nothing to the screen.
    for (const auto& args : *m_events) {
        QVERIFY(args.at(0).value<TutorialEvent>().type() != TutorialEvent::ON_PAUSE);
    }
}

void TstTutorialNavigation::stepListRowPlaysItsStep()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    for (int s = 0; s < r.steps(); ++s) {
        const QByteArray where = "row " + QByteArray::number(s);
        m_player->stepsList_clickHandler(s);
        finish();
        QVERIFY2(seen(r) == r.expected(r.stepEnds[s]), where + ": " + qPrintable(seen(r)));
        QVERIFY2(m_player->getCurTime() == r.stepEnds[s] + 1, where);
        QVERIFY2(m_player->selectedStepRow() == rowFor(r, s + 1), where);
        QVERIFY2(m_player->btnPlayVisible() && !m_player->scr().visible(), where);
    }
    QCOMPARE(m_host->nextTutorials, 1);
}

void TstTutorialNavigation::sliderLandsOnEveryStepEnd()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    // A track ten times as wide as the recording is long: touching at 10 t + 1 aims at t.
    const double track = r.endTime * 10;
    for (int i = 0; i < r.steps(); ++i) {
        const double target = r.stepEnds[i];
        const QByteArray where = "slider at " + QByteArray::number(target);
        m_player->goDragScroll(target * 10 + 1, track);
        finish();
        QVERIFY2(m_player->getGoToTime() == target, where);
        QVERIFY2(seen(r) == r.expected(target), where + ": " + qPrintable(seen(r)));
        const bool atTheEnd = target >= r.endTime;
        // A seek to the very end selects row 0; Play then starts again from time 0.
        QVERIFY2(m_player->selectedStepRow() == (atTheEnd ? 0 : i + 1), where);

        playStep();
        const double next = atTheEnd ? r.stepEnds[0] : r.stepEnds[i + 1];
        QVERIFY2(seen(r) == r.expected(next), where + ", then Play");
        QVERIFY2(m_player->getCurTime() == next + 1, where + ", then Play");
    }
}

void TstTutorialNavigation::reachedTheEndStaysTrueAcrossReplay()
{
    QFETCH(QString, recording);
    const Recording r(recording);
    load(r);
    const auto lastReported = [this] {
        for (qsizetype i = m_events->size() - 1; i >= 0; --i) {
            const auto e = m_events->at(i).at(0).value<TutorialEvent>();
            if (e.type() == TutorialEvent::ON_STEP_DONE) {
                return QVariant(e.reachedTheEnd());
            }
        }
        return QVariant();
    };
    QCOMPARE(lastReported(), QVariant(false));

    // Every step but the last leaves it false, the one-point last step included.
    for (int s = 0; s < r.steps() - 1; ++s) {
        playStep();
        QVERIFY(!m_player->reachedTheEnd);
        QCOMPARE(m_host->nextTutorials, 0);
    }
    playStep();
    QVERIFY(m_player->reachedTheEnd);
    QCOMPARE(m_host->nextTutorials, 1);
    QCOMPARE(seen(r), r.expected(r.endTime));

    // Once reached, it stays: a replay from 0, Back, Forward, the list, the slider and a new
    // recording all report it true.
    playStep();
    QCOMPARE(seen(r), r.expected(r.stepEnds[0]));
    QVERIFY(m_player->reachedTheEnd);
    m_events->clear();
    m_player->clickForward();
    finish();
    QCOMPARE(lastReported(), QVariant(true));
    m_player->clickBack();
    finish();
    QCOMPARE(lastReported(), QVariant(true));
    m_player->goDragScroll(0, 100);
    finish();
    QCOMPARE(lastReported(), QVariant(true));
    m_player->stepsList_clickHandler(0);
    finish();
    QVERIFY(m_player->reachedTheEnd);
    m_events->clear();
    load(r);
    QCOMPARE(lastReported(), QVariant(true));
}

void TstTutorialNavigation::oneFillAfterTheLastStepEndIsPlayedWithoutStepEnds()
{
    const Recording r(QStringLiteral("11 F"));
    load(r);
    QCOMPARE(seen(r), r.expected(r.endTime));
    m_events->clear();
    playStep();
    QCOMPARE(seen(r), QStringLiteral("10/A"));
    QCOMPARE(m_player->getCurTime(), r.endTime);
    QCOMPARE(m_host->nextTutorials, 1);
    QCOMPARE(m_events->size(), 2); // ON_PLAY, ON_STEP_DONE
    QVERIFY(m_events->at(1).at(0).value<TutorialEvent>().reachedTheEnd());

    // The whole picture shows: Play starts again from an empty canvas.
    m_player->goPlay();
    QCOMPARE(seen(r), QStringLiteral("0/-"));
    finish();
    QCOMPARE(seen(r), QStringLiteral("10/A"));

    // A slider seek to the item before the fill leaves the fill to Play.
    m_player->goDragScroll(10 * 10 + 1, r.endTime * 10);
    finish();
    QCOMPARE(seen(r), QStringLiteral("10/-"));
    playStep();
    QCOMPARE(seen(r), QStringLiteral("10/A"));
    QCOMPARE(m_host->nextTutorials, 3);
}

void TstTutorialNavigation::everyNewRunMakesTheToolTokenStale_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Pause") << QStringLiteral("pause");
    QTest::newRow("Back") << QStringLiteral("back");
    QTest::newRow("Forward") << QStringLiteral("forward");
    QTest::newRow("step list") << QStringLiteral("list");
    QTest::newRow("slider") << QStringLiteral("slider");
    QTest::newRow("new recording") << QStringLiteral("load");
    QTest::newRow("deactivation") << QStringLiteral("deactivate");
}

void TstTutorialNavigation::everyNewRunMakesTheToolTokenStale()
{
    QFETCH(QString, action);
    // The tokens handed to every stroke tool, as the dispatch table sees them.
    std::vector<platform::timing::RunToken> tokens;
    drawing::ToolTable table = drawing::ToolTable::standard();
    drawing::ToolEntry draw = *table.find(drawing::ToolNames::DRAW);
    draw.create = [&tokens, create = draw.create](const drawing::ToolContext& context) {
        tokens.push_back(context.token);
        return create(context);
    };
    table.add(drawing::ToolNames::DRAW, draw);
    m_player = std::make_unique<Tutorial>(table);
    m_player->setHost(m_host.get());
    const Recording r(QStringLiteral("11 | 11 | 11"));
    load(r);
    QVERIFY(!tokens.empty());
    const platform::timing::RunToken rendered = tokens.back();

    m_player->goPlay();
    QVERIFY2(!rendered.isCurrent(), "Play starts a new run");
    m_time->advance(34 * 4);
    const platform::timing::RunToken playing = tokens.back();
    QVERIFY(playing.isCurrent());
    QVERIFY(m_player->runToken().isCurrent());

    if (action == QLatin1String("pause")) {
        m_player->goPause();
    } else if (action == QLatin1String("back")) {
        m_player->clickBack();
    } else if (action == QLatin1String("forward")) {
        m_player->clickForward();
    } else if (action == QLatin1String("list")) {
        m_player->stepsList_clickHandler(1);
    } else if (action == QLatin1String("slider")) {
        m_player->goDragScroll(50, 100);
    } else if (action == QLatin1String("load")) {
        m_player->initXML(W, H, r.rec.arrTool, r.rec.arrDraw, r.rec.arrTimeTool, r.rec.arrPoint,
                          Tutorial::MODE_VIEW, Tutorial::FILE_DRA);
    } else {
        m_player->deactivate();
    }
    QVERIFY2(!playing.isCurrent(), "the interrupted run's token is stale");

    // The next run's tools get a token of their own, current while that run goes on.
    tokens.clear();
    m_player->stepsList_clickHandler(2);
    m_time->advance(20);
    QVERIFY(!tokens.empty());
    QVERIFY(tokens.back().isCurrent());
    m_time->advance(200);
    QVERIFY(tokens.back().isCurrent());
    finish();
}

QTEST_MAIN(TstTutorialNavigation)
#include "tst_TutorialNavigation.moc"
