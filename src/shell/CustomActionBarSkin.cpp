/*
 * Lays out and paints the app's action bar. The arithmetic sits in measure() and place(), which
 * work on a plain Metrics value and touch no widget; metricsOf() fills that value from the bar,
 * its styles and the title. layout() refreshes the state flags, gathers the metrics, calls place()
 * and applies the result to the groups and the title, while sizeHint() goes through measure() with
 * the flags as last read. The title display exists only between attach() and detach(), so the
 * other methods test the pointer first.
 */
#include "shell/CustomActionBarSkin.h"

#include "platform/ui/ActionBar.h"
#include "platform/ui/Styles.h"
#include "shell/SkinPictures.h"
#include "shell/TitleDisplayComponent.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace shell {

using platform::ui::ActionBar;
using platform::ui::Styles;

namespace {

// Halves go up, also below zero: 97.5 gives 98 and -2.5 gives -2, where std::lround would give -3.
// Negative values occur when the title is wider than the bar.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// A style that is not set counts as 0.
int style(const ActionBar& bar, const char* name)
{
    return Styles::get(&bar, name, 0).toInt();
}

} // namespace

QSize CustomActionBarSkin::measure(const Metrics& m)
{
    QSize title;
    if (m.showsTitleContent) {
        title = m.titleContent;
    } else {
        title = QSize(m.titleLeft + m.titleRight + m.title.width(), m.title.height());
    }
    // Both groups count whether they show or not.
    const int width =
        m.paddingLeft + m.navigation.width() + title.width() + m.action.width() + m.paddingRight;
    // The tallest part sets the height, so the bar does not change height when a group comes or
    // goes.
    const int content = std::max({m.navigation.height(), m.action.height(), title.height()});
    return {width, m.paddingTop + content + m.paddingBottom};
}

CustomActionBarSkin::Placement CustomActionBarSkin::place(const Metrics& m)
{
    Placement placement;
    const int W = m.width;
    const int H = m.height;
    // A bar lower than its two vertical paddings gives parts of height 0, not a negative one.
    const int contentHeight = std::max(0, H - m.paddingTop - m.paddingBottom);
    placement.bgHolder = QRect(0, 0, W, H);

    int navigationWidth = 0;
    if (m.showsNavigation) {
        navigationWidth = m.navigation.width();
        placement.navigationGroup =
            QRect(m.paddingLeft, m.paddingTop, navigationWidth, contentHeight);
    }
    int actionWidth = 0;
    // Without an action group the title's right limit is the bar's own edge.
    int actionX = W;
    if (m.showsAction) {
        actionWidth = m.action.width();
        actionX = W - actionWidth - m.paddingRight;
        placement.actionGroup = QRect(actionX, m.paddingTop, actionWidth, contentHeight);
    }

    int titleX = m.paddingLeft + navigationWidth;
    int titleWidth = W - navigationWidth - actionWidth - m.paddingLeft - m.paddingRight;
    if (titleWidth <= 0) {
        return placement; // no room: neither the title nor its content shows
    }
    if (m.showsTitleContent) {
        placement.titleGroup = QRect(titleX, m.paddingTop, titleWidth, contentHeight);
        return placement;
    }

    const int TL = m.titleLeft;
    const int TR = m.titleRight;
    // The title's own paddings use up the room: it gets an empty rectangle at x 0, which is still
    // set, unlike in the return above.
    if (titleWidth - TL - TR <= 0) {
        titleX = 0;
        titleWidth = 0;
    } else if (m.titleAlign == QLatin1String("center")) {
        // Centred on the whole bar, not on the gap between the groups. The overlaps then tell how
        // far the title plus its padding runs into each side; a value of 0 or less means it is
        // clear there.
        titleWidth = m.title.width();
        titleX = roundHalfUp((W - titleWidth) / 2.0);
        // The left bound is the navigation's end plus the title's own padding, without PL.
        const int leftOverlap = navigationWidth + TL - titleX;
        int rightOverlap = titleX + titleWidth + TR - actionX;
        // Both sides collide, so the title fills the gap. With no bar padding, W 320, groups of
        // 110, a title of 140 and TL = TR = 10, x starts at 90, both overlaps are 30, and the
        // result is x 120 and width 80.
        if (leftOverlap > 0 && rightOverlap > 0) {
            titleX = navigationWidth + TL;
            titleWidth = W - navigationWidth - actionWidth - TL - TR;
        } else if (leftOverlap > 0) {
            // Moves right just enough to clear the navigation, and is cut only if that makes it
            // hit the right limit. With W 320, navigation 100, action 40, a title of 120 and TL =
            // TR = 10, x goes from 100 to 110 and the width stays 120.
            titleX += leftOverlap;
            rightOverlap = titleX + titleWidth + TR - actionX;
            if (rightOverlap > 0) {
                titleWidth -= rightOverlap;
            }
        } else if (rightOverlap > 0) {
            // The mirror case moves left, but no further than the navigation allows; what still
            // sticks out at the right is cut from the width.
            titleX -= rightOverlap;
            if (titleX < navigationWidth + TL) {
                titleX = navigationWidth + TL;
            }
            rightOverlap = titleX + titleWidth + TR - actionX;
            if (rightOverlap > 0) {
                titleWidth -= rightOverlap;
            }
        }
    } else {
        // Any alignment but "center" gets the whole gap less the title's paddings; the text is
        // then aligned inside the field.
        titleX += TL;
        titleWidth -= TL + TR;
    }
    titleWidth = std::max(titleWidth, 0);
    placement.titleDisplay = QRect(titleX, m.paddingTop, titleWidth, contentHeight);
    return placement;
}

QString CustomActionBarSkin::textAlignFor(const QString& titleAlign)
{
    return titleAlign == QLatin1String("center") ? QStringLiteral("left") : titleAlign;
}

CustomActionBarSkin::CustomActionBarSkin() : m_bg(SkinPictures::picture(BG_PICTURE)) {}

CustomActionBarSkin::~CustomActionBarSkin() = default;

void CustomActionBarSkin::setTitleLayoutPadding(std::optional<int> left, std::optional<int> right)
{
    // Takes effect the next time metricsOf() runs; an empty value counts as 0 there.
    m_titleLeft = left;
    m_titleRight = right;
}

void CustomActionBarSkin::attach(ActionBar& bar)
{
    // The bar is the parent and may delete the title first; the QPointer then turns null. Text and
    // alignment are set before the title is shown.
    m_titleDisplay = new TitleDisplayComponent(&bar);
    m_titleDisplay->setTitle(bar.title());
    applyTextAlign(bar);
    readState(bar);
    m_titleDisplay->show();
}

void CustomActionBarSkin::detach(ActionBar&)
{
    // Deleting clears the QPointer, so later calls skip the title; deleting null does nothing.
    delete m_titleDisplay.data();
}

void CustomActionBarSkin::styleChanged(ActionBar& bar, const QByteArray& name)
{
    // An empty name is handled as if every style had changed. The title is told of each change,
    // whatever the name.
    if (name.isEmpty() || name == "titleAlign") {
        applyTextAlign(bar);
    }
    if (m_titleDisplay) {
        m_titleDisplay->stylesChanged();
    }
}

void CustomActionBarSkin::applyTextAlign(const ActionBar& bar)
{
    if (m_titleDisplay) {
        m_titleDisplay->setTextAlign(
            textAlignFor(Styles::get(&bar, "titleAlign", QStringLiteral("center")).toString()));
    }
}

void CustomActionBarSkin::readState(const ActionBar& bar)
{
    // The matches are case-sensitive and independent: a name holding both "Navigation" and
    // "Action" sets both flags.
    const QString state = bar.currentState();
    m_titleContent = state.contains(QLatin1String("titleContent"));
    m_navigation = state.contains(QLatin1String("Navigation"));
    m_action = state.contains(QLatin1String("Action"));
}

CustomActionBarSkin::Metrics CustomActionBarSkin::metricsOf(const ActionBar& bar) const
{
    Metrics m;
    m.width = bar.width();
    m.height = bar.height();
    m.paddingLeft = style(bar, "paddingLeft");
    m.paddingRight = style(bar, "paddingRight");
    m.paddingTop = style(bar, "paddingTop");
    m.paddingBottom = style(bar, "paddingBottom");
    m.titleLeft = m_titleLeft.value_or(0);
    m.titleRight = m_titleRight.value_or(0);
    m.showsNavigation = m_navigation;
    m.showsAction = m_action;
    m.showsTitleContent = m_titleContent;
    // Qt reports a missing size hint as -1 by -1; expanding to 0 keeps it from shrinking the sums
    // in measure() and place().
    m.navigation = bar.navigationGroup()->sizeHint().expandedTo(QSize(0, 0));
    m.action = bar.actionGroup()->sizeHint().expandedTo(QSize(0, 0));
    m.titleContent = bar.titleGroup()->sizeHint().expandedTo(QSize(0, 0));
    if (m_titleDisplay) {
        // An untouched maximum width equals QWIDGETSIZE_MAX, so only a smaller one counts as
        // explicit.
        const QSize fixed = m_titleDisplay->maximumSize();
        const QSize hint = m_titleDisplay->sizeHint();
        // An explicit width wins over the measured one.
        m.title =
            QSize(fixed.width() < QWIDGETSIZE_MAX ? fixed.width() : hint.width(), hint.height());
    }
    m.titleAlign = Styles::get(&bar, "titleAlign", QStringLiteral("center")).toString();
    return m;
}

QSize CustomActionBarSkin::sizeHint(const ActionBar& bar) const
{
    // The title must carry the bar's present text before it is measured, or the hint would be that
    // of the old title.
    if (m_titleDisplay && m_titleDisplay->title() != bar.title()) {
        m_titleDisplay->setTitle(bar.title());
    }
    return measure(metricsOf(bar));
}

void CustomActionBarSkin::layout(ActionBar& bar)
{
    // The flags and the title text come first because metricsOf() reads both.
    readState(bar);
    if (m_titleDisplay) {
        m_titleDisplay->setTitle(bar.title());
    }
    const Placement placement = place(metricsOf(bar));
    // A group without a placement keeps its old geometry and is not hidden here; only the title
    // group and the title display have their visibility set.
    if (placement.navigationGroup) {
        bar.navigationGroup()->setGeometry(*placement.navigationGroup);
    }
    if (placement.actionGroup) {
        bar.actionGroup()->setGeometry(*placement.actionGroup);
    }
    bar.titleGroup()->setVisible(placement.titleGroup.has_value());
    if (placement.titleGroup) {
        bar.titleGroup()->setGeometry(*placement.titleGroup);
    }
    if (m_titleDisplay) {
        m_titleDisplay->setVisible(placement.titleDisplay.has_value());
        if (placement.titleDisplay) {
            m_titleDisplay->setGeometry(*placement.titleDisplay);
        }
        // Above the groups: they may overlap it only where the arithmetic allows.
        m_titleDisplay->raise();
    }
}

void CustomActionBarSkin::paint(QPainter& painter, const ActionBar& bar)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture covers the whole bar; nothing else is drawn beneath the groups.
    m_bg.draw(painter, QRectF(bar.rect()));
}

} // namespace shell
