/*
 * Plays a list of recorded balloon states by redrawing one set of display objects in place. init()
 * applies the starting state, adds the objects to the layer and enters startTimer(), which either
 * ends the run through stopExit() or arms the timer. Each tick applies a batch of states through
 * correct(), reports the last one and enters startTimer() again. correct() copies a state into the
 * size and colour fields first, because the drawing and layout methods read those fields.
 * Receivers of a report may stop or destroy the balloon, so little is touched after one.
 */
#include "drawing/Balloon_.h"

#include "platform/display/Container.h"
#include "platform/display/Shape.h"
#include "platform/display/TextField.h"
#include "platform/display/TextFormat.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace drawing {

using platform::display::Container;
using platform::display::Graphics;
using platform::display::Shape;
using platform::display::TextField;
using platform::display::TextFormat;

namespace {

constexpr std::uint32_t kHandleLine = 0x333333;
constexpr std::uint32_t kHandleFill = 0x888888;

// Infinite and NaN values take the fallback, not the nearest bound: with a range of 0 to 2048 and
// fallback 0, 5000 gives 2048 but infinity gives 0.
double capped(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

std::uint32_t rgbOf(double color)
{
    return toUnsigned32(color) & 0xffffffu;
}

// Truncates and limits to the last index: 7.9 with a count of 5 gives 4. An empty list also gives
// 0, so check the list before indexing with the result.
int toIndex(double value, int count)
{
    if (!std::isfinite(value) || value <= 0.0 || count <= 0) {
        return 0;
    }
    return static_cast<int>(std::min(std::trunc(value), double(count - 1)));
}

} // namespace

Balloon_::Balloon_()
    : m_cards{{QStringLiteral("Regular"), 1}, {BOLD, 2}, {ITALIC, 3}},
      m_ramka(std::make_shared<Shape>()), m_pen(std::make_shared<Shape>()),
      m_txt(std::make_shared<TextField>()), m_forMove(std::make_shared<Container>()),
      m_centr(std::make_shared<Container>())
{
    m_myTimer.setCallback([this] { onTimerComplete(); });
    for (auto* point : squares()) {
        *point = std::make_shared<Container>();
        (*point)->addChild(std::make_shared<Shape>());
    }
    m_txt->setMultiline(true);
    m_txt->setWordWrap(true);
    m_txt->setAutoSize(platform::display::TextAutoSize::Center);
}

Balloon_::~Balloon_() = default;

void Balloon_::speed(double delay)
{
    // A timer already running keeps its period until startTimer() next sets it; the batch size
    // follows at the next tick.
    m_offs2 = delay;
}

void Balloon_::stopDraw()
{
    // Stays set until the next init(), so a stop made while a tick is reporting also prevents the
    // timer's restart.
    m_stop = true;
    m_myTimer.stop();
}

void Balloon_::clearPoint()
{
    for (auto* point : squares()) {
        (*point)->setVisible(false);
    }
    m_ramka->setVisible(false);
}

int Balloon_::lastIndex() const
{
    // -1 for a missing or empty list, which makes startTimer() finish at once.
    return m_xml ? static_cast<int>(m_xml->size()) - 1 : -1;
}

void Balloon_::init(std::shared_ptr<Container> layer, BalloonStatesPtr states, double curPosForTool,
                    bool speedDraw, double goToTime)
{
    m_stop = false;
    m_myTimer.stop();
    m_backTime = goToTime;
    m_speedDraw = speedDraw;
    m_xml = states ? std::move(states) : std::make_shared<const BalloonStates>();
    m_cur = toIndex(curPosForTool, lastIndex() + 1);
    if (lastIndex() >= 0) {
        correct(m_cur);
    }

    m_base = std::move(layer);
    createPoints();
    createRamka();
    m_ramka->setVisible(false);
    if (m_base) {
        // Order and number must agree with CHILDREN: these five objects and the eleven squares
        // make 16.
        m_base->addChild(m_ramka);
        m_base->addChild(m_pen);
        m_base->addChild(m_txt);
        m_base->addChild(m_forMove);
        m_base->addChild(m_centr);
        for (auto* point : squares()) {
            m_base->addChild(*point);
        }
    }
    for (auto* point : squares()) {
        (*point)->setVisible(false);
    }
    // Comes last because it may report the end of the run before returning, and the receiver may
    // then start another tool.
    startTimer();
}

void Balloon_::correct(int n)
{
    const TypeBalloonPtr& item = (*m_xml)[static_cast<std::size_t>(n)];
    // A point among the states keeps its place on the timeline and changes nothing shown.
    if (!item->isState()) {
        // m_my keeps the previous state, or stays null if none has been applied yet.
        return;
    }
    m_my = item;
    const TypeBalloon& state = *m_my;
    // Sizes from the recording stay finite and bounded before anything is drawn or laid out.
    m_wi = capped(state.wi, 0, MAX_SIDE, 0);
    m_he = capped(state.he, 0, MAX_SIDE, 0);
    m_pxLine = capped(state.pxLine, 0, MAX_LINE, 0);
    m_lineColor = state.lineColor;
    m_bgColor = state.bgColor;
    m_wiTri = capped(state.wiTri, 0, MAX_SIDE, 0);
    m_heTri = capped(state.heTri, 0, MAX_SIDE, 0);
    m_offs = capped(state.offs, -MAX_SIDE, MAX_SIDE, 0);
    m_type = state.type;
    m_align = state.align;
    m_alpha = capped(state.alphaColor, 0, 1, 1);
    m_pen->setPosition(state.x, state.y);
    curPositionPoints();
    createText();
    moveBalloon();
}

void Balloon_::startTimer()
{
    if (m_cur >= lastIndex()) {
        stopExit();
        return;
    }
    if (m_speedDraw) {
        // Relies on the items being in time order, since the first later one ends the loop. With
        // times 0, 40 and 90 and a target of 50, m_cur ends at 1. A starting item already past the
        // target leaves m_cur as it was.
        for (int i = m_cur; i <= lastIndex(); ++i) {
            if (double((*m_xml)[static_cast<std::size_t>(i)]->time) > m_backTime) {
                break;
            }
            m_cur = i;
            correct(i);
        }
        stopExit();
        return;
    }
    const double period = 1.0 / m_offs2;
    // Under 1 ms (as at every delay the player uses) the tick comes on the next turn.
    m_myTimer.setDelay(std::isfinite(period) && period > 0 ? period : 0.0);
    m_myTimer.start();
}

void Balloon_::onTimerComplete()
{
    if (m_stop || lastIndex() < 0) {
        return;
    }
    m_myTimer.stop();
    const int batch = batchSize(m_offs2);
    // The last batch may be shorter: from item 7 of a list ending at 9, a batch of 4 applies two.
    for (int k = 0; k < batch && m_cur < lastIndex(); ++k) {
        ++m_cur;
        correct(m_cur);
    }
    const TypeBalloon& state = *(*m_xml)[static_cast<std::size_t>(m_cur)];
    m_myDraw = std::make_shared<TypeDrawAll>(state.time, state.x, state.y);
    // The receiver may destroy this balloon during the report, so self is tested before m_stop is
    // read.
    QPointer<Balloon_> self(this);
    report(StopTimerEvent::CUR_TIME, m_myDraw);
    if (!self || m_stop) {
        return;
    }
    // After the last item this ends the run, so that item is reported twice: as current time, then
    // as the exit.
    startTimer();
}

void Balloon_::stopExit()
{
    if (lastIndex() < 0) {
        m_myDraw = std::make_shared<TypeDrawAll>(std::max(0.0, m_backTime), 0, 0);
    } else {
        const TypeBalloon& state = *(*m_xml)[static_cast<std::size_t>(m_cur)];
        m_myDraw = std::make_shared<TypeDrawAll>(state.time, state.x, state.y);
    }
    // The last thing this object does on this path: the receiver may start the next tool.
    const TypeDrawAllPtr point = m_myDraw;
    // The local pointer keeps the point alive even if the receiver drops this balloon.
    report(StopTimerEvent::STOP_EXIT_CUR_TIME, point);
}

void Balloon_::moveBalloon()
{
    const double wi = m_wi;
    const double he = m_he;
    Graphics& g = m_pen->graphics();
    g.clear();
    // The corner radius is a third of the shorter side: a 300 by 90 box gets 30.
    m_rad = std::min(wi, he) / 3;
    const double rad = m_rad;
    g.lineStyle(m_pxLine, rgbOf(m_lineColor), 1);
    g.beginFill(rgbOf(m_bgColor), 1);
    // The outline runs clockwise from the left edge in the pen's own coordinates, and the tail is
    // inserted while its side is drawn. A type matching none of the four sides gives a plain box.
    g.moveTo(0, rad);
    g.curveTo(0, 0, rad, 0);
    if (m_type == TOP) {
        g.lineTo(wi / 2 - m_wiTri / 2, 0);
        // With wi 200, wiTri 40, offs 30 and heTri 25, the base spans x 80 to 120 and the tip is
        // at (130, -25).
        g.lineTo(wi / 2 + m_offs, -m_heTri);
        g.lineTo(wi / 2 + m_wiTri / 2, 0);
    }
    g.lineTo(wi - rad, 0);
    g.curveTo(wi, 0, wi, rad);
    if (m_type == RIGHT) {
        g.lineTo(wi, he / 2 - m_wiTri / 2);
        g.lineTo(wi + m_heTri, he / 2 + m_offs);
        g.lineTo(wi, he / 2 + m_wiTri / 2);
    }
    g.lineTo(wi, he - rad);
    g.curveTo(wi, he, wi - rad, he);
    if (m_type == DOWN) {
        // This side is drawn from right to left, so the right end of the tail's base comes first.
        g.lineTo(wi / 2 + m_wiTri / 2, he);
        g.lineTo(wi / 2 + m_offs, he + m_heTri);
        g.lineTo(wi / 2 - m_wiTri / 2, he);
    }
    g.lineTo(rad, he);
    g.curveTo(0, he, 0, he - rad);
    if (m_type == LEFT) {
        g.lineTo(0, he / 2 + m_wiTri / 2);
        g.lineTo(-m_heTri, he / 2 + m_offs);
        g.lineTo(0, he / 2 - m_wiTri / 2);
    }
    g.lineTo(0, rad);
    g.endFill();

    const double x = m_my ? m_my->x : 0.0;
    const double y = m_my ? m_my->y : 0.0;
    // For a 200 wide box this group starts 10 in and is 180 wide; the central one starts 50 in and
    // is 100 wide.
    m_forMove->setPosition(x + 0.05 * wi, y + 0.05 * he);
    m_forMove->setSize(0.9 * wi, 0.9 * he);
    m_centr->setPosition(x + 0.25 * wi, y + 0.25 * he);
    m_centr->setSize(0.5 * wi, 0.5 * he);
}

void Balloon_::createRamka()
{
    // The frame around the box, with a tail at the bottom whatever the tail's side.
    const double x = m_my ? m_my->x : 0.0;
    // init() comes here even when no state has been applied, and the frame then starts at the
    // origin.
    const double y = m_my ? m_my->y : 0.0;
    Graphics& g = m_ramka->graphics();
    g.clear();
    g.lineStyle(1, kHandleLine, 1);
    // Drawn in the layer's coordinates, as the frame itself is never positioned, unlike the pen.
    g.moveTo(x, y);
    g.lineTo(x + m_wi, y);
    g.lineTo(x + m_wi, y + m_he);
    g.lineTo(x + m_wi / 2 + m_wiTri / 2, y + m_he);
    g.lineTo(x + m_wi / 2 + m_offs, y + m_he + m_heTri);
    g.lineTo(x + m_wi / 2 - m_wiTri / 2, y + m_he);
    g.lineTo(x, y + m_he);
    g.lineTo(x, y);
}

std::array<std::shared_ptr<Container>*, 11> Balloon_::squares()
{
    return {&leftBottom, &leftCenter, &leftDown, &rightBottom, &rightCenter, &rightDown,
            &offsTri,    &_bottom,    &rightTri, &leftTri,     &down};
}

void Balloon_::createPoints()
{
    for (auto* point : squares()) {
        // The cast relies on the constructor having made a Shape the first child of each group.
        auto square = std::static_pointer_cast<Shape>((*point)->getChildAt(0));
        Graphics& g = square->graphics();
        g.clear();
        g.lineStyle(1, kHandleLine, 1);
        g.beginFill(kHandleFill, 1);
        // Centred on the group's origin, so setPosition() puts the square's middle on its corner.
        g.drawRect(-POINT_SIDE / 2, -POINT_SIDE / 2, POINT_SIDE, POINT_SIDE);
        g.endFill();
    }
}

void Balloon_::curPositionPoints()
{
    createRamka();
    const double x = m_my ? m_my->x : 0.0;
    const double y = m_my ? m_my->y : 0.0;
    const double wi = m_wi;
    const double he = m_he;
    leftBottom->setPosition(x, y);
    leftCenter->setPosition(x, y + he / 2);
    leftDown->setPosition(x, y + he);
    rightBottom->setPosition(x + wi, y);
    rightCenter->setPosition(x + wi, y + he / 2);
    rightDown->setPosition(x + wi, y + he);
    offsTri->setPosition(x + wi / 2 + m_offs, y + he + m_heTri);
    _bottom->setPosition(x + wi / 2, y);
    rightTri->setPosition(x + wi / 2 + m_wiTri / 2, y + he);
    leftTri->setPosition(x + wi / 2 - m_wiTri / 2, y + he);
    // down is never placed.
}

void Balloon_::createText()
{
    const TypeBalloon& state = *m_my;
    const double x = state.x;
    const double y = state.y;
    m_txt->setX(x + 0.125 * m_wi);
    m_txt->setWidth(0.75 * m_wi);
    m_txt->setHeight(0.75 * m_he);

    TextFormat format;
    // A size that is not finite keeps the format's default.
    format.size = capped(state.sizeText, 1, MAX_TEXT_SIZE, format.size);
    format.color = rgbOf(state.textColor);
    format.align = TextFormat::alignFromName(state.align);
    format.bold = state.typeText == BOLD;
    format.italic = state.typeText == ITALIC;
    m_txt->setDefaultTextFormat(format);
    m_txt->setText(state.txt);
    // Set after the text and format, because the auto-sized height depends on both; a 60 high text
    // in a 120 high box starts 30 below its top.
    m_txt->setY(y + m_he / 2 - m_txt->height() / 2);
}

ToolEntry Balloon_::toolEntry()
{
    ToolEntry entry;
    entry.create = [](const ToolContext&) -> std::shared_ptr<ITool> {
        return std::make_shared<Balloon_>();
    };
    entry.start = [](ITool& tool, const ToolContext& context, const ToolStart& run) {
        // The cast holds because start must be given the tool that this entry's create made.
        static_cast<Balloon_&>(tool).init(context.layer, context.items.states, run.curPosForTool,
                                          run.speedDraw, run.goToTime);
    };
    return entry;
}

} // namespace drawing
