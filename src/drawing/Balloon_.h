#pragma once

#include "drawing/ITool.h"
#include "drawing/ToolTable.h"
#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"

#include "platform/timing/Timer.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace platform::display {
class Container;
class Shape;
class TextField;
} // namespace platform::display

namespace drawing {

// The speech balloon of "BALLOON": a rounded box with a tail on one side and word-wrapped
// text, which takes the use's recorded states (position, size, tail, colours, text) one after
// another. init() adds exactly CHILDREN display objects to the layer, in this order: the frame
// (hidden), the balloon shape, the text field, two empty groups over the box, and eleven
// hidden handle squares; every state redraws them in place, so the count never changes. The
// player removes that many of the layer's last children to resume an interrupted balloon.
//
// The handle squares are named members (leftBottom … down), each placed at its corner of the
// box or tail; they are never shown.
//
// A timed run applies ceil(17 / delay) states a tick on a timer of 1 / delay ms (the next turn
// of the event loop) and reports "cur_time" with each tick's last state; an instant run
// applies every state up to the target time inside init(). Both end with
// "stop_exit_cur_time" for the last state applied, as a new point of its time and position.
// An item of the list that is no state (TypeBalloon::isState) is walked over like a state,
// with its time and position reported, but changes nothing shown.
//
// Sizes from the recording are kept finite and capped (MAX_SIDE for the box and the tail,
// MAX_LINE for the outline, MAX_TEXT_SIZE for the text) before anything is drawn.
class Balloon_ final : public ITool {
    Q_OBJECT

public:
    static constexpr int CHILDREN = 16;
    // The size of the group itself, which is never shown.
    static constexpr double GROUP_WIDTH = 400;
    static constexpr double GROUP_HEIGHT = 300;
    static constexpr double MAX_SIDE = 2048;
    static constexpr double MAX_LINE = 64;
    static constexpr double MAX_TEXT_SIZE = 512;
    // The side of each hidden handle square.
    static constexpr double POINT_SIDE = 6;

    static inline const QString TOP = QStringLiteral("top");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString DOWN = QStringLiteral("down");
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString BOLD = QStringLiteral("Bold");
    static inline const QString ITALIC = QStringLiteral("Italic");

    Balloon_();
    ~Balloon_() override;

    // The dispatch-table row: a new balloon per run, started by init.
    static ToolEntry toolEntry();

    // Starts the run: applies state curPosForTool, adds the display objects to layer, then
    // plays on (timed) or up to goToTime (instant, speedDraw true).
    void init(std::shared_ptr<platform::display::Container> layer, BalloonStatesPtr states,
              double curPosForTool, bool speedDraw, double goToTime);
    void onTimerComplete() override;
    // The tick period becomes 1 / delay ms.
    void speed(double delay) override;
    void stopDraw() override;
    // Hides the handle squares and the frame.
    void clearPoint();

    int cur() const { return m_cur; }
    double rad() const { return m_rad; }
    double wi() const { return m_wi; }
    double he() const { return m_he; }
    // The state's opacity, kept on the group itself, which is never shown.
    double alpha() const { return m_alpha; }
    bool isRunning() const { return m_myTimer.isRunning(); }
    std::shared_ptr<platform::display::Shape> pen() const { return m_pen; }
    std::shared_ptr<platform::display::TextField> txt() const { return m_txt; }
    std::shared_ptr<platform::display::Container> forMove() const { return m_forMove; }
    std::shared_ptr<platform::display::Container> centr() const { return m_centr; }

    // The text styles offered by the recorder, {label, data}.
    struct Card {
        QString label;
        int data;
    };
    const std::vector<Card>& cards() const { return m_cards; }

private:
    void correct(int n);
    void startTimer();
    void stopExit();
    void moveBalloon();
    void createRamka();
    void createPoints();
    void curPositionPoints();
    void createText();
    int lastIndex() const;

    std::shared_ptr<platform::display::Container> m_base;
    BalloonStatesPtr m_xml;
    int m_cur = 0;
    double m_backTime = 0;
    bool m_speedDraw = false;
    bool m_stop = false;
    TypeBalloonPtr m_my;
    TypeDrawAllPtr m_myDraw;
    double m_wi = 0;
    double m_he = 0;
    double m_wiTri = 0;
    double m_heTri = 0;
    double m_offs = 0;
    double m_rad = 0;
    double m_pxLine = 0;
    double m_lineColor = 0;
    double m_bgColor = 0;
    QString m_type;
    QString m_align;
    double m_offs2 = 1;
    double m_alpha = 1;
    platform::timing::Timer m_myTimer;
    std::vector<Card> m_cards;

    std::shared_ptr<platform::display::Shape> m_ramka;
    std::shared_ptr<platform::display::Shape> m_pen;
    std::shared_ptr<platform::display::TextField> m_txt;
    std::shared_ptr<platform::display::Container> m_forMove;
    std::shared_ptr<platform::display::Container> m_centr;
    // The eleven handle squares, each a group holding one square, in the order they go on the
    // layer; squares() lists them so.
    std::shared_ptr<platform::display::Container> leftBottom;
    std::shared_ptr<platform::display::Container> leftCenter;
    std::shared_ptr<platform::display::Container> leftDown;
    std::shared_ptr<platform::display::Container> rightBottom;
    std::shared_ptr<platform::display::Container> rightCenter;
    std::shared_ptr<platform::display::Container> rightDown;
    std::shared_ptr<platform::display::Container> offsTri;
    std::shared_ptr<platform::display::Container> _bottom;
    std::shared_ptr<platform::display::Container> rightTri;
    std::shared_ptr<platform::display::Container> leftTri;
    std::shared_ptr<platform::display::Container> down;
    std::array<std::shared_ptr<platform::display::Container>*, 11> squares();
};

} // namespace drawing
