// The app's control skins: the action bar's measure and layout arithmetic and its title with
// the shadow, the slider, the radio disc, the button-bar buttons and the button skins' sizes.
#include "platform/ui/ActionBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/Slider.h"
#include "shell/AppLook.h"
#include "shell/CustomActionBarSkin.h"
#include "shell/CustomButtonBarButtonSkin.h"
#include "shell/CustomButtonBarSkin.h"
#include "shell/CustomHSliderSkin.h"
#include "shell/CustomRadioButtonSkin.h"
#include "shell/FormButtonSkin.h"
#include "shell/ListGroupTop.h"
#include "shell/OptionButtonSkin.h"
#include "shell/Palette.h"
#include "shell/SkinPictures.h"
#include "shell/TitleDisplayComponent.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

using shell::CustomActionBarSkin;
using Metrics = CustomActionBarSkin::Metrics;
using State = platform::ui::ButtonSkin::State;

// QTest keeps the cells of a data table as variants, so addColumn and QFETCH compile only for
// types the meta-type system knows. The macro has to stand at global scope, ahead of the first use
// of either type as a column.
Q_DECLARE_METATYPE(Metrics)
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// A bar 400 wide and 52 high with a 120-wide title; each row changes what it needs.
Metrics bar(int navigation, int action, int title = 120)
{
    // A group shows exactly when its width is over 0, so bar(60, 0) has a navigation group and no
    // action group. Paddings, alignment and title content keep the defaults of Metrics until a row
    // sets them.
    Metrics m;
    m.width = 400;
    m.height = 52;
    m.showsNavigation = navigation > 0;
    m.showsAction = action > 0;
    m.navigation = QSize(navigation, 44);
    m.action = QSize(action, 44);
    m.title = QSize(title, 24);
    return m;
}

// Draws with DrawChildren alone, which leaves out the window background: a pixel that nothing
// paints keeps alpha 0, and the radio test finds the disc's edge by that. The image has ratio 1,
// so its pixel (x, y) is the unit (x, y) of the widget.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A square picture with nothing in it. Used as a radio's icon it hides no part of the disc
// beneath, so the disc's own pixels can be read.
platform::ui::SkinPicture clearPicture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return platform::ui::SkinPicture(image);
}

} // namespace

// The layout tests call the skins' static arithmetic with plain numbers; the others put a skin on
// a live control and compare geometry or rendered pixels. A slot ending in _data fills the table
// for the slot of the same name, which then runs once for each row.
class tst_ControlSkins : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void actionBarLayout_data();
    void actionBarLayout();
    void actionBarMeasure();
    void actionBarFollowsItsStateAndStyles();
    void longTitleIsCutWithItsShadowAndComesBackWhole();

    void sliderLayout_data();
    void sliderLayout();
    void sliderWearsTheSkin();

    void radioDiscLiesUnderTheIcon();
    void buttonBarButtonPictures_data();
    void buttonBarButtonPictures();
    void buttonBarRowFillsTheBar();
    void buttonSkinSizesAndHitArea();
    void listGroupPictureFillsItsRow();
    void committedPicturesAreCurrent();
    void densePicturesOnDenseScreens();
};

void tst_ControlSkins::initTestCase()
{
    // Has to come before the first control is made: the action bar tests never set a skin
    // themselves and expect a new bar to wear the app's one.
    shell::AppLook::install();
}

void tst_ControlSkins::actionBarLayout_data()
{
    QTest::addColumn<Metrics>("metrics");
    QTest::addColumn<std::optional<QRect>>("navigation");
    QTest::addColumn<std::optional<QRect>>("action");
    QTest::addColumn<std::optional<QRect>>("titleGroup");
    QTest::addColumn<std::optional<QRect>>("title");
    // An empty optional means that the layout gives the part no place at all. That differs from a
    // rectangle with no width or height, which further rows expect.
    const std::optional<QRect> none;

    // The groups and paddings need 4 + 200 + 200 + 4 = 408 of the 400. Both groups keep their full
    // width and overlap, the actions starting at 400 - 4 - 200 = 196, and the title gets no place.
    Metrics m = bar(200, 200);
    m.paddingLeft = 4;
    m.paddingRight = 4;
    QTest::newRow("no width left") << m << std::optional(QRect(4, 0, 200, 52))
                                   << std::optional(QRect(196, 0, 200, 52)) << none << none;
    // The same shortage with title content in place of the title: the content group is left out as
    // well, and no title takes its place.
    m.showsTitleContent = true;
    m.titleContent = QSize(50, 30);
    QTest::newRow("no width left for the title content")
        << m << std::optional(QRect(4, 0, 200, 52)) << std::optional(QRect(196, 0, 200, 52)) << none
        << none;

    // The title starts at (400 - 120) / 2 = 140 and ends at 260, between the navigation's end at
    // 60 and the actions' start at 340, so nothing has to move.
    QTest::newRow("centred, clear of both")
        << bar(60, 60) << std::optional(QRect(0, 0, 60, 52)) << std::optional(QRect(340, 0, 60, 52))
        << none << std::optional(QRect(140, 0, 120, 52));
    // Centred at 140, it would start under the 150 of navigation: moved right by 10.
    QTest::newRow("under the navigation")
        << bar(150, 50) << std::optional(QRect(0, 0, 150, 52))
        << std::optional(QRect(350, 0, 50, 52)) << none << std::optional(QRect(150, 0, 120, 52));
    // Moved right, it then runs 5 into the actions and loses them on the right.
    QTest::newRow("under the navigation, then into the actions")
        << bar(150, 135) << std::optional(QRect(0, 0, 150, 52))
        << std::optional(QRect(265, 0, 135, 52)) << none << std::optional(QRect(150, 0, 115, 52));
    // Centred at 120, it would run 30 under the actions: moved left by 30.
    QTest::newRow("under the actions")
        << bar(0, 150, 160) << none << std::optional(QRect(250, 0, 150, 52)) << none
        << std::optional(QRect(90, 0, 160, 52));
    // Moved left it would pass NW + TL = 50: held there, and trimmed by 10 on the right.
    m = bar(40, 200, 160);
    // Centred, the 160 wide title would span 120 to 280, which is 80 into the actions at 200.
    // Moving it by 80 would start it at 40, under the bound of 50, so it starts at 50 and keeps
    // 200 - 50 = 150.
    m.titleLeft = 10;
    QTest::newRow("under the actions, held at the left bound")
        << m << std::optional(QRect(0, 0, 40, 52)) << std::optional(QRect(200, 0, 200, 52)) << none
        << std::optional(QRect(50, 0, 150, 52));
    // Centred, the title would span 100 to 300 and so run 50 under each group. It gets exactly the
    // gap from 150 to 250.
    QTest::newRow("overlapping both")
        << bar(150, 150, 200) << std::optional(QRect(0, 0, 150, 52))
        << std::optional(QRect(250, 0, 150, 52)) << none << std::optional(QRect(150, 0, 100, 52));
    // The title's bounds come from the group widths and title paddings alone: 150 + 5 = 155 on the
    // left and 400 - 150 - 5 = 245 on the right, which leaves 90. The groups themselves do move in
    // by the bar's paddings, to 3 and 247.
    m = bar(150, 150, 200);
    m.titleLeft = 5;
    m.titleRight = 5;
    m.paddingLeft = 3; // the left bound leaves PL out
    m.paddingRight = 3;
    QTest::newRow("overlapping both, with paddings")
        << m << std::optional(QRect(3, 0, 150, 52)) << std::optional(QRect(247, 0, 150, 52)) << none
        << std::optional(QRect(155, 0, 90, 52));
    // Groups and title paddings take 60 + 60 + 40 + 40 = 200, the whole bar. The title still has a
    // place, but an empty one at x 0, and not a missing one.
    m = bar(60, 60);
    m.width = 200;
    m.titleLeft = 40;
    m.titleRight = 40;
    QTest::newRow("title paddings use up the space")
        << m << std::optional(QRect(0, 0, 60, 52)) << std::optional(QRect(140, 0, 60, 52)) << none
        << std::optional(QRect(0, 0, 0, 52));
    // A title that is not centred fills the space between the groups, and here the bar's paddings
    // do count: it starts at 4 + 60 + 8 = 72 and is 400 - 72 - 6 - 60 - 4 = 258 wide. The height
    // is 52 - 4 - 2 = 46 for all three parts.
    m = bar(60, 60);
    m.titleAlign = QStringLiteral("left");
    m.titleLeft = 8;
    m.titleRight = 6;
    m.paddingLeft = 4;
    m.paddingRight = 4;
    m.paddingTop = 4;
    m.paddingBottom = 2;
    QTest::newRow("left title with paddings")
        << m << std::optional(QRect(4, 4, 60, 46)) << std::optional(QRect(336, 4, 60, 46)) << none
        << std::optional(QRect(72, 4, 258, 46));
    // The content group stretches from the navigation to the bar's end, 400 - 60 = 340, whatever
    // the content's own width of 90. The title display gets no place while content shows.
    m = bar(60, 0);
    m.showsTitleContent = true;
    m.titleContent = QSize(90, 30);
    QTest::newRow("title content takes the space between")
        << m << std::optional(QRect(0, 0, 60, 52)) << none << std::optional(QRect(60, 0, 340, 52))
        << none;
    // 20 - 12 - 12 would be -4. The height stops at 0 while y stays at the top padding, and the
    // horizontal centring goes on as usual.
    m = bar(0, 0, 120);
    m.height = 20;
    m.paddingTop = 12;
    m.paddingBottom = 12;
    QTest::newRow("paddings higher than the bar")
        << m << none << none << none << std::optional(QRect(140, 12, 120, 0));
}

void tst_ControlSkins::actionBarLayout()
{
    QFETCH(Metrics, metrics);
    QFETCH(std::optional<QRect>, navigation);
    QFETCH(std::optional<QRect>, action);
    QFETCH(std::optional<QRect>, titleGroup);
    QFETCH(std::optional<QRect>, title);

    const CustomActionBarSkin::Placement placement = CustomActionBarSkin::place(metrics);
    // The background covers the whole bar, paddings included, in every row, even in those where
    // the groups overlap or the title has no place.
    QCOMPARE(placement.bgHolder, QRect(0, 0, metrics.width, metrics.height));
    QCOMPARE(placement.navigationGroup, navigation);
    QCOMPARE(placement.actionGroup, action);
    QCOMPARE(placement.titleGroup, titleGroup);
    QCOMPARE(placement.titleDisplay, title);
}

void tst_ControlSkins::actionBarMeasure()
{
    // Widths add up to 4 + 60 + 7 + 120 + 8 + 30 + 5 = 234. The height takes the tallest part, the
    // navigation's 44, plus the paddings: 3 + 44 + 2 = 49.
    Metrics m = bar(60, 0, 120);
    m.paddingLeft = 4;
    m.paddingRight = 5;
    m.paddingTop = 3;
    m.paddingBottom = 2;
    m.titleLeft = 7;
    m.titleRight = 8;
    // The action group counts although it does not show; no minimum height.
    m.action = QSize(30, 10);
    QCOMPARE(CustomActionBarSkin::measure(m), QSize(4 + 60 + 7 + 120 + 8 + 30 + 5, 3 + 44 + 2));
    // Title content replaces the title together with its paddings of 7 and 8, so the width is 4 +
    // 60 + 200 + 30 + 5 = 299. At 50 the content is now the tallest part and sets the height to
    // 55.
    m.showsTitleContent = true;
    m.titleContent = QSize(200, 50);
    QCOMPARE(CustomActionBarSkin::measure(m), QSize(4 + 60 + 200 + 30 + 5, 3 + 50 + 2));
    // A centred title is centred by where its field is put, so the text inside the field stays
    // left aligned. Other alignments, such as right, pass through to the text.
    QCOMPARE(CustomActionBarSkin::textAlignFor("center"), QStringLiteral("left"));
    QCOMPARE(CustomActionBarSkin::textAlignFor("right"), QStringLiteral("right"));
}

void tst_ControlSkins::actionBarFollowsItsStateAndStyles()
{
    platform::ui::ActionBar actionBar;
    auto* skin = dynamic_cast<CustomActionBarSkin*>(actionBar.skin());
    QVERIFY2(skin, "a new bar wears the app's skin");
    // The skin shows the title through its own display with the shadow, so the bar's plain label
    // must stay hidden or the title would appear twice.
    QVERIFY(!actionBar.titleLabel()->isVisibleTo(&actionBar));
    // Only the side paddings are cleared, which puts the groups at the bar's very edges. The inset
    // of 4 above and below remains, hence y 4 and height 44 in a bar 52 high.
    actionBar.setProperty("paddingLeft", 0);
    actionBar.setProperty("paddingRight", 0);
    actionBar.resize(400, 52);
    actionBar.setTitle(QStringLiteral("Animals"));
    actionBar.show();
    QCOMPARE(actionBar.currentState(), QStringLiteral("title"));
    QVERIFY(!skin->showsNavigation() && !skin->showsAction());

    // The state's name is made from what the bar holds. Each content set below must change the
    // state and lay the bar out again at once, as the test reads both without turning the event
    // loop.
    auto* menu = new QWidget;
    menu->setFixedSize(44, 44);
    actionBar.setNavigationContent(menu);
    QCOMPARE(actionBar.currentState(), QStringLiteral("titleWithNavigation"));
    QVERIFY(skin->showsNavigation());
    QCOMPARE(actionBar.navigationGroup()->geometry(), QRect(0, 4, 44, 44));

    auto* search = new QWidget;
    search->setFixedSize(44, 44);
    actionBar.setActionContent(search);
    QCOMPARE(actionBar.currentState(), QStringLiteral("titleWithActionAndNavigation"));
    QCOMPARE(actionBar.actionGroup()->geometry(), QRect(356, 4, 44, 44));

    // Centred on the whole bar; a left alignment set later puts it after the navigation.
    const int titleWidth = skin->titleDisplay()->sizeHint().width();
    // The field is as wide as the title's size hint, and halves round up: a title 101 wide would
    // start at floor(149.5 + 0.5) = 150.
    QCOMPARE(skin->titleDisplay()->geometry().x(), int(std::floor((400 - titleWidth) / 2.0 + 0.5)));
    QCOMPARE(skin->titleDisplay()->textAlign(), QStringLiteral("left"));
    // Setting the style on a bar that is already laid out has to move the title at once. Right
    // aligned, its field fills the gap between the groups, 400 - 44 - 44 = 312, and the text
    // aligns within it.
    actionBar.setProperty("titleAlign", QStringLiteral("right"));
    QCOMPARE(skin->titleDisplay()->textAlign(), QStringLiteral("right"));
    QCOMPARE(skin->titleDisplay()->geometry(), QRect(44, 4, 312, 44));

    auto* content = new QLabel(QStringLiteral("custom"));
    actionBar.setTitleContent(content);
    QCOMPARE(actionBar.currentState(), QStringLiteral("titleContentWithActionAndNavigation"));
    QVERIFY(!skin->titleDisplay()->isVisible());
    // The content group takes over the very rectangle that the right aligned title had.
    QCOMPARE(actionBar.titleGroup()->geometry(), QRect(44, 4, 312, 44));
}

void tst_ControlSkins::longTitleIsCutWithItsShadowAndComesBackWhole()
{
    platform::ui::ActionBar actionBar;
    auto* skin = dynamic_cast<CustomActionBarSkin*>(actionBar.skin());
    QVERIFY(skin);
    // The cut depends on the width of the text, so the font is set rather than left to the
    // default: large enough that the title overflows at 200 and fits at 900.
    actionBar.setFont(shell::AppLook::font(20, true));
    const QString title = QStringLiteral("How to draw a very sleepy cat curled up on a cushion");
    actionBar.setTitle(title);
    actionBar.resize(200, 52);
    actionBar.show();
    shell::TitleDisplayComponent* display = skin->titleDisplay();
    QVERIFY(display->isTruncated());
    QVERIFY(display->titleField().text.endsWith(QChar(0x2026)));
    QVERIFY(display->titleField().text.size() < title.size());
    // Both fields must hold the same cut text. A shadow that kept the full title would run on past
    // the ellipsis.
    QCOMPARE(display->shadowField().text, display->titleField().text);
    QCOMPARE(display->shadowField().geometry.y(), display->titleField().geometry.y() + 1);
    // The full title is kept beside the shown text, and the widening at the end of the test relies
    // on it to bring the whole title back.
    QCOMPARE(display->title(), title);

    // The shadow's rows: where the bar differs with and without the shadow, one row under the
    // rows where the title's ink shows.
    const QRect field = display->geometry();
    // Three pictures that differ in one thing at a time: title and shadow, title alone, neither.
    // The differences between neighbours isolate first the shadow, then the letters.
    const QImage withShadow = render(actionBar);
    actionBar.setProperty("textShadowAlpha", 0.0);
    const QImage withoutShadow = render(actionBar);
    actionBar.setTitle(QString());
    const QImage withoutTitle = render(actionBar);
    // Walks the title's field from top to bottom and remembers the last row with a difference,
    // which is the lowest. It gives -1 when the pictures are equal there.
    const auto lowestDifferentRow = [&field](const QImage& a, const QImage& b) {
        int lowest = -1;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    lowest = y;
                }
            }
        }
        return lowest;
    };
    const int inkBottom = lowestDifferentRow(withoutShadow, withoutTitle);
    // Guards the next comparison: with no visible title or shadow both searches would give -1 or
    // an unrelated row, and the result would say nothing about the shadow.
    QVERIFY2(inkBottom > field.top(), "the title shows");
    QCOMPARE(lowestDifferentRow(withShadow, withoutShadow), inkBottom + 1);
    // An invalid QVariant removes the dynamic property, so the shadow's strength comes from the
    // styles again and not from the 0 set above.
    actionBar.setProperty("textShadowAlpha", QVariant());
    actionBar.setTitle(title);

    actionBar.resize(900, 52);
    QVERIFY(!display->isTruncated());
    QCOMPARE(display->titleField().text, title);
    QCOMPARE(display->shadowField().text, title);
}

// In each row the track rectangle is 12 high and starts one above the place where the track
// picture would be centred: for a picture of 8 in a height of 28, (28 - 8) / 2 - 1 = 9. The thumb
// is centred exactly, as in (40 - 28) / 2 = 6.
void tst_ControlSkins::sliderLayout_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<int>("track");
    QTest::addColumn<QRect>("expectedThumb");
    QTest::addColumn<QRect>("expectedTrack");
    // Lower than its thumb, the thumb higher than the track picture: the thumb's height.
    QTest::newRow("lower than its thumb")
        << 300.0 << 10.0 << QSize(28, 28) << 8 << QRect(40, 0, 28, 28) << QRect(0, 9, 300, 12);
    QTest::newRow("taller than its thumb")
        << 300.0 << 40.0 << QSize(28, 28) << 8 << QRect(40, 6, 28, 28) << QRect(0, 15, 300, 12);
    // 20.7 by 41.9 becomes 20 by 41 before the arithmetic, and the width then grows to the thumb's
    // 28. The thumb's y is (41 - 27) / 2 = 7 and the track's (41 - 13) / 2 - 1 = 13.
    QTest::newRow("fractions dropped, narrower than its thumb")
        << 20.7 << 41.9 << QSize(28, 27) << 13 << QRect(40, 7, 28, 27) << QRect(0, 13, 28, 12);
}

void tst_ControlSkins::sliderLayout()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QSize, thumb);
    QFETCH(int, track);
    QFETCH(QRect, expectedThumb);
    QFETCH(QRect, expectedTrack);
    // The last argument is the thumb's x. It goes straight into the thumb's rectangle, so every
    // row expects 40, even where the slider is narrower than that.
    const auto parts = shell::CustomHSliderSkin::layoutFor(w, h, thumb, track, 40);
    QCOMPARE(parts.thumb, expectedThumb);
    QCOMPARE(parts.track, expectedTrack);
}

void tst_ControlSkins::sliderWearsTheSkin()
{
    platform::ui::Slider slider;
    slider.setThumbImages(shell::SkinPictures::picture("slider_thumb").image());
    slider.setSkin(std::make_unique<shell::CustomHSliderSkin>());
    slider.resize(300, 10);
    slider.setRange(0, 100);
    slider.setValue(50);
    // Halfway through the range the thumb has covered half its travel, (300 - 28) / 2 = 136. The
    // slider is only 10 high, so the layout uses the thumb's 28.
    QCOMPARE(slider.thumbRect(), QRect(136, 0, 28, 28));
    QCOMPARE(slider.trackRect(), QRect(0, 7, 300, 12));
}

void tst_ControlSkins::radioDiscLiesUnderTheIcon()
{
    // The disc is one unit smaller than the icon on every side, which keeps its edge from showing
    // around the icon.
    QCOMPARE(shell::CustomRadioButtonSkin::discRect(QRectF(0, 0, 20, 20)), QRectF(1, 1, 18, 18));

    platform::ui::RadioButton radio;
    auto skin = std::make_unique<shell::CustomRadioButtonSkin>();
    skin->setIcons(clearPicture(20), clearPicture(20));
    radio.setSkin(std::move(skin));
    radio.setProperty("chromeColor", QColor(255, 0, 0));
    radio.resize(20, 20);
    QCOMPARE(radio.skin().iconRect(radio), QRectF(0, 0, 20, 20));
    const QImage picture = render(radio);
    // The disc covers pixels 1 to 18, so rows and columns 0 and 19 must stay clear while 1 and 18
    // carry some colour. Those two are only asked for an alpha over 0, since the round edge is
    // smoothed.
    QCOMPARE(picture.pixelColor(10, 10), QColor(255, 0, 0));
    QCOMPARE(picture.pixelColor(0, 10).alpha(), 0);
    QCOMPARE(picture.pixelColor(10, 0).alpha(), 0);
    QCOMPARE(picture.pixelColor(19, 10).alpha(), 0);
    QCOMPARE(picture.pixelColor(10, 19).alpha(), 0);
    QVERIFY(picture.pixelColor(1, 10).alpha() > 0);
    QVERIFY(picture.pixelColor(18, 10).alpha() > 0);

    // The app's own icons: 24 × 24 at least, 10 before the label.
    platform::ui::RadioButton dressed(QStringLiteral("Beginner"));
    dressed.setSkin(std::make_unique<shell::CustomRadioButtonSkin>());
    QCOMPARE(dressed.skin().iconSize(), QSizeF(24, 24));
    QCOMPARE(dressed.skin().gap(), 10);
    QVERIFY(dressed.sizeHint().height() >= platform::ui::RadioButton::MIN_HIT);
}

// Selection and pressing lead to the same picture, so only a button that is neither shows the up
// picture.
void tst_ControlSkins::buttonBarButtonPictures_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("picture");
    QTest::newRow("released") << false << false << shell::CustomButtonBarButtonSkin::UP_PICTURE;
    QTest::newRow("pressed") << false << true << shell::CustomButtonBarButtonSkin::DOWN_PICTURE;
    QTest::newRow("selected") << true << false << shell::CustomButtonBarButtonSkin::DOWN_PICTURE;
    QTest::newRow("selected and pressed")
        << true << true << shell::CustomButtonBarButtonSkin::DOWN_PICTURE;
}

void tst_ControlSkins::buttonBarButtonPictures()
{
    QFETCH(bool, selected);
    QFETCH(bool, pressed);
    QFETCH(QString, picture);
    platform::ui::Button button(QStringLiteral("LATEST"));
    button.setSkin(std::make_unique<shell::CustomButtonBarButtonSkin>());
    button.setCheckable(true);
    button.setChecked(selected);
    button.setDown(pressed);
    button.resize(120, 44);
    // The state is read off the button, not set by the test, so this also checks that checked and
    // down are turned into the right state.
    const State state = platform::ui::ButtonSkin::stateOf(button);
    QCOMPARE(button.skin().picture(state).image(), shell::SkinPictures::picture(picture).image());
    // A corner of the button shows that picture's colour.
    const QImage shown = render(button);
    const QImage expected = shell::SkinPictures::picture(picture).image();
    // The rendered button has ratio 1, but the picture may hold more pixels a unit, so its point
    // is scaled by its ratio. Each channel may be off by up to 7, which leaves room for stretching
    // the picture to the button's size.
    const QColor a = shown.pixelColor(8, 22);
    const QColor b = expected.pixelColor(int(8 * expected.devicePixelRatio()),
                                         int(20 * expected.devicePixelRatio()));
    QVERIFY2(std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
                 std::abs(a.blue() - b.blue()) < 8,
             qPrintable(a.name() + " shows, not " + b.name()));
}

void tst_ControlSkins::buttonBarRowFillsTheBar()
{
    platform::ui::ButtonBar sortBar;
    sortBar.setSkin(std::make_unique<shell::CustomButtonBarSkin>());
    sortBar.setLabels({"LATEST", "MOST VIEWED", "MOST COMMENTED"});
    sortBar.resize(301, 44);
    sortBar.show();
    const QList<platform::ui::Button*> buttons = sortBar.buttons();
    QCOMPARE(buttons.size(), 3);
    // Three buttons and two gaps of 1 fill the 301: 99 + 1 + 100 + 1 + 100. The units that do not
    // divide evenly must not leave a strip at the end.
    QCOMPARE(buttons[0]->geometry(), QRect(0, 0, 99, 44));
    QCOMPARE(buttons[1]->geometry(), QRect(100, 0, 100, 44));
    QCOMPARE(buttons[2]->geometry(), QRect(201, 0, 100, 44));
    for (platform::ui::Button* button : buttons) {
        QVERIFY(dynamic_cast<shell::CustomButtonBarButtonSkin*>(&button->skin()));
    }
    // A producer the bar already has stays.
    platform::ui::ButtonBar own;
    // Set before the skin, which may fill in only the producers that are still empty. With two
    // labels the first button comes from here and the last one from the skin.
    own.firstButton = [](QWidget* parent) {
        auto* button = new platform::ui::Button(parent);
        button->setObjectName(QStringLiteral("own"));
        return button;
    };
    own.setSkin(std::make_unique<shell::CustomButtonBarSkin>());
    own.setLabels({"A", "B"});
    QCOMPARE(own.buttons()[0]->objectName(), QStringLiteral("own"));
    QVERIFY(!dynamic_cast<shell::CustomButtonBarButtonSkin*>(&own.buttons()[0]->skin()));
    QVERIFY(dynamic_cast<shell::CustomButtonBarButtonSkin*>(&own.buttons()[1]->skin()));
}

void tst_ControlSkins::buttonSkinSizesAndHitArea()
{
    platform::ui::Button form(QStringLiteral("Done"));
    form.setSkin(std::make_unique<shell::FormButtonSkin>());
    QCOMPARE(form.sizeHint().width(), shell::FormButtonSkin::WIDTH);
    QVERIFY(form.sizeHint().height() >= platform::ui::Button::MIN_HIT);

    platform::ui::Button option(QStringLiteral("Show"));
    option.setSkin(std::make_unique<shell::OptionButtonSkin>());
    option.resize(option.sizeHint());
    // The button takes a finger's height of 44 but draws only 30 of it, centred at (44 - 30) / 2 =
    // 7. Touches above and below the drawn part still belong to the button.
    QCOMPARE(option.size(), QSize(70, 44));
    QCOMPARE(option.chromeRect(), QRect(0, 7, 70, 30));
}

void tst_ControlSkins::listGroupPictureFillsItsRow()
{
    QWidget row;
    row.resize(300, 46);
    // The row has no layout, so the background has to follow its parent's size by itself, both at
    // the start and on the later resize.
    auto* background = new shell::ListGroupTop(&row);
    row.show();
    QCOMPARE(background->geometry(), QRect(0, 0, 300, 46));
    row.resize(420, 50);
    QCOMPARE(background->geometry(), QRect(0, 0, 420, 50));
    QVERIFY(!background->picture().isNull());
}

void tst_ControlSkins::committedPicturesAreCurrent()
{
    // The pictures are read from the source tree, not from the built resources, so the variable
    // must name its root. When it is unset, the path is wrong and the first picture is reported
    // missing.
    const QString root = qEnvironmentVariable("TUTORIALS_SOURCE_DIR");
    for (const QString& name : shell::SkinPictures::names()) {
        for (int density : {1, 2}) {
            const QString file =
                root + QStringLiteral("/") + shell::SkinPictures::fileName(name, density);
            QImage committed(file);
            QVERIFY2(!committed.isNull(), qPrintable(file + " is missing"));
            committed = committed.convertToFormat(QImage::Format_ARGB32);
            QImage drawn =
                shell::SkinPictures::draw(name, density).convertToFormat(QImage::Format_ARGB32);
            // Must hold before the loops below, which run over the drawn picture's size and read
            // the committed one at the same points.
            QCOMPARE(committed.size(), drawn.size());
            // Text in the logo may be rasterised a little differently elsewhere.
            qint64 difference = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = committed.pixel(x, y);
                    const QRgb b = drawn.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                  std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            }
            // The mean difference of a single channel on a scale of 0 to 255. A 28 by 28 picture
            // has 28 * 28 * 4 = 3136 channel values, so its differences must add up to less than
            // 6272.
            const double mean = double(difference) / (drawn.width() * drawn.height() * 4);
            QVERIFY2(mean < 2.0, qPrintable(file + " is out of date: run make-skin-pictures"));
        }
    }
}

void tst_ControlSkins::densePicturesOnDenseScreens()
{
    // The same size in layout units at either density; twice the pixels on a dense screen.
    for (const QString& name : shell::SkinPictures::names()) {
        // The path is the same for both densities; the loader picks the file that suits the ratio
        // it is given.
        const QString path = shell::SkinPictures::RESOURCE_PREFIX + name + QStringLiteral(".png");
        const auto plain = platform::ui::SkinPicture::load(path, 1);
        const auto dense = platform::ui::SkinPicture::load(path, 2);
        QCOMPARE(plain.size(), QSizeF(shell::SkinPictures::size(name)));
        QCOMPARE(dense.size(), plain.size());
        // The ratio has to be stored in the image itself. Without it the doubled pixels would be
        // drawn at twice the size in place of twice the sharpness.
        QCOMPARE(dense.image().devicePixelRatio(), 2.0);
        QCOMPARE(dense.image().size(), plain.image().size() * 2);
    }
}

QTEST_MAIN(tst_ControlSkins)
#include "tst_ControlSkins.moc"
