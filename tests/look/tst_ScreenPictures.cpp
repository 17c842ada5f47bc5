// Renders every screen of the app off-screen at two phone and two tablet sizes into PNG files
// under the build folder (screens/NAME-WxH.png), so that a person can look at them, and checks
// in their pixels and widgets what can be checked: the title's shadow row, no control outside
// the window, a finger's room for every button, no overlapping controls, no clipped or faint
// text, the radio disc under its icon, pictures as crisp as the screen. The sample catalogue is
// served by catalogue-server. Run with QT_SCALE_FACTOR=2 it renders a dense screen, two pixels
// a unit, into screens/NAME-WxH@2x.png.

#include "../screen/ScreenFixture.h"
#include "ScreenLook.h"

#include "app/Kyv_TutorialMobile.h"
#include "browse/CategoriesDialog.h"
#include "browse/OfflineDialog.h"
#include "browse/SearchByTermView.h"
#include "browse/SearchView.h"
#include "browse/SettingsDialog.h"
#include "browse/SideMenuView.h"
#include "browse/TutorialItemRenderer.h"
#include "catalogue/Output.h"
#include "device/ShareDialog.h"
#include "platform/device/DesktopActions.h"
#include "platform/device/DesktopSocialSharing.h"
#include "platform/ui/ActionBar.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/List.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/MoveEffect.h"
#include "platform/ui/PopUpManager.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioButtonSkin.h"
#include "platform/ui/Styles.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/ViewNavigator.h"
#include "player/FingerHintPictures.h"
#include "player/HintBalloon.h"
#include "player/Tutorial.h"
#include "player/TutorialView.h"
#include "player/TutorialWidget.h"
#include "shell/AlertDialog.h"
#include "shell/AppLook.h"
#include "shell/CustomActionBarSkin.h"
#include "shell/DebugDialog.h"
#include "shell/DebugHelper.h"
#include "shell/Palette.h"
#include "shell/SkinPictures.h"
#include "shell/TitleDisplayComponent.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace screenfixture;
using player::TutorialView;

namespace {

// Every _data slot builds its rows from this list, so a size added here adds a run to each of
// those tests and a file for each picture they save. The first two are the phone held upright and
// on its side, the last two the tablets.
const QList<QSize>& sizes()
{
    static const QList<QSize> list{{480, 800}, {800, 480}, {1024, 768}, {1280, 800}};
    return list;
}

QString folder()
{
    // mkpath also succeeds when the folder is already there, so each caller can ask for the folder
    // without caring who came first.
    const QString out = qEnvironmentVariable("TUTORIALS_BINARY_DIR") + QStringLiteral("/screens");
    QDir().mkpath(out);
    return out;
}

QString sizeName(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Pixels a layout unit: 2 under QT_SCALE_FACTOR=2.
qreal density()
{
    return qApp->devicePixelRatio();
}

// What the file names of a dense screen's pictures end with.
QString densityName()
{
    // Empty at ratio 1 and @2x at ratio 2, so an ordinary run and a dense run can share the folder
    // without overwriting each other's files.
    return density() > 1 ? QStringLiteral("@%1x").arg(density()) : QString();
}

// The pixel of a point given in units, in a picture grabbed at the screen's density.
QPoint pixelOf(const QImage& picture, QPointF point)
{
    // Scales before rounding, so half units find their own pixel on a dense screen: (10.5, 5)
    // becomes (21, 10) at ratio 2.
    return (point * picture.devicePixelRatio()).toPoint();
}

// The sample tutorial with four steps and a speech balloon.
const QString SAMPLE = QStringLiteral("1001");

} // namespace

// Each row of each test gets a new clock, state and app window from init() and openApp(), while
// one catalogue server runs for the whole class. A test brings the app to a screen with openApp(),
// openCatalogue() or openTutorial(), then calls look(), which saves the picture before it judges
// it.
class tst_ScreenPictures final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void skinPictures();
    void hintPictures();

    // QTest looks for a slot with the test's name and _data after it. All of them hand over to
    // sizeRows(), so each of these tests runs once for each size.
    void tutorialScreen_data() { sizeRows(); }
    void tutorialScreen();
    void tutorialControlsHidden_data() { sizeRows(); }
    void tutorialControlsHidden();
    void tutorialAsFavorite_data() { sizeRows(); }
    void tutorialAsFavorite();
    void tutorialFirstRunHints_data() { sizeRows(); }
    void tutorialFirstRunHints();
    void tutorialEndPreviews_data() { sizeRows(); }
    void tutorialEndPreviews();
    void tutorialKeepsCentredWhenResized();
    void shareDialog_data() { sizeRows(); }
    void shareDialog();
    void alertDialog_data() { sizeRows(); }
    void alertDialog();
    void debugDialog_data() { sizeRows(); }
    void debugDialog();
    void transitionFrames();

    void catalogue_data() { sizeRows(); }
    void catalogue();
    void longTitles_data() { sizeRows(); }
    void longTitles();
    void sideMenu_data() { sizeRows(); }
    void sideMenu();
    void keywordResults_data() { sizeRows(); }
    void keywordResults();
    void favorites_data() { sizeRows(); }
    void favorites();
    void offlineDialog_data() { sizeRows(); }
    void offlineDialog();
    void settingsDialog_data() { sizeRows(); }
    void settingsDialog();
    void categoriesDialog_data() { sizeRows(); }
    void categoriesDialog();

private:
    // These helpers must stay out of the private slots section, where QTest would run those
    // without arguments as tests of their own.
    void sizeRows();
    void openApp(QSize size);
    TutorialView* openTutorial(const QString& videoId);
    // Saves the window as NAME-WxH.png and checks it.
    void look(const QString& name);
    void checkTitleShadow(platform::ui::ActionBar* bar);
    void checkIconsStandOnTheBar(platform::ui::ActionBar* bar);
    // The catalogue with its first page and thumbnails.
    browse::SearchView* openCatalogue(QSize size);
    bool waitForRows(browse::TutorialListScreen* screen);

    // Members are destroyed from the last to the first, so the app goes before the state and clock
    // it was started with, and the server goes last. cleanup() keeps the same order between tests.
    std::unique_ptr<testsupport::CatalogueServerProcess> m_server;
    std::unique_ptr<platform::timing::VirtualTime> m_time;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<shell::Kyv_TutorialMobile> m_app;
};

void tst_ScreenPictures::initTestCase()
{
    shell::AppLook::install();
    // The server is started once, as its start is the slow part and the samples stay the same.
    // When it does not start, the failed check here keeps QTest from running any of the tests.
    m_server = std::make_unique<testsupport::CatalogueServerProcess>(
        qEnvironmentVariable("TUTORIALS_SOURCE_DIR") + QStringLiteral("/samples"), apiKey());
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
}

void tst_ScreenPictures::init()
{
    // The clock is set up before the state and the app, so whatever they schedule from the start
    // can be driven by advance() and runUntil().
    m_time = std::make_unique<platform::timing::VirtualTime>();
    m_state = std::make_unique<AppState>(m_server->origin());
    // The first-run hints have their own picture.
    shell::Config::getInstance().setFirstTimeUser(false);
}

void tst_ScreenPictures::cleanup()
{
    // QTest runs cleanup() after a failed test too, so a dialog that a test left open is closed
    // here, while the window it stands over still exists.
    shell::AlertDialog::closeDialog();
    services::ShareDialog::closeDialog();
    shell::DebugDialog::closeDialog();
    m_app.reset();
    m_state.reset();
    m_time.reset();
}

void tst_ScreenPictures::sizeRows()
{
    QTest::addColumn<QSize>("size");
    for (const QSize& size : sizes()) {
        // The row's name, such as 480x800, can be given on the command line to run a single size.
        // It is also the size part of the picture's file name.
        QTest::newRow(qPrintable(sizeName(size))) << size;
    }
}

void tst_ScreenPictures::openApp(QSize size)
{
    m_app = std::make_unique<shell::Kyv_TutorialMobile>();
    // Without transitions a pushed screen is in place at once, so no picture catches it halfway.
    // transitionFrames() turns them on again for itself.
    m_app->mainNav()->setTransitionsEnabled(false);
    // Sized before it is shown, so the first screens are laid out at the row's size and not
    // resized afterwards.
    m_app->resize(size);
    m_app->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    // Called by hand in place of the start-up event. The views are pushed as a result of it, which
    // is why the wait for an active view comes after.
    m_app->applicationCompleteHandler();
    // The first screens come on the next turn of the event loop.
    QVERIFY(runUntil(*m_time, [&] { return m_app->mainNav()->activeView() != nullptr; }));
}

// Opens a tutorial the way a link from outside the app does. Gives null when the drawing is not
// ready within runUntil's limit, so callers check the result before they use it.
TutorialView* tst_ScreenPictures::openTutorial(const QString& videoId)
{
    QSignalSpy pushed(m_app.get(), &shell::Kyv_TutorialMobile::tutorialViewPushed);
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://") + videoId});
    TutorialView* view = nullptr;
    const bool rendered = runUntil(*m_time, [&] {
        // Looked up again on each turn, because the active view changes while the navigator pushes
        // the tutorial. The cast gives null as long as another screen is on top.
        view = qobject_cast<TutorialView*>(m_app->mainNav()->activeView());
        // All of these must hold together: the tutorial is loaded, it is no longer drawing in one
        // go, the busy sign is gone and the end time is known. Stopping earlier would put a half
        // drawn sheet or the busy sign into the pictures.
        return view && view->tutorial() && view->tutorialLoaded() &&
               !view->tutorial()->isDrawingAtOnce() && !view->busyIndicatorVisible() &&
               view->tutorial()->getEndTime() > 0;
    });
    return rendered ? view : nullptr;
}

void tst_ScreenPictures::look(const QString& name)
{
    // Let posted layouts and paints settle.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        m_time->advance(5);
    }
    const QImage picture = m_app->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The name, the window's size and the density make up the file, as in tutorial-480x800.png.
    // Tests that call this several times at one size need a different name for each call.
    const QString file =
        folder() + QStringLiteral("/%1-%2%3.png").arg(name, sizeName(m_app->size()), densityName());
    // Saved ahead of the checks, so the picture is there to look at when one of them fails.
    QVERIFY2(picture.save(file), qPrintable(file));

    // The checks are gathered into one list and judged once, so a failure names every problem of
    // the screen and not just the first. Only the check for faint text needs the picture, as it
    // reads colours; the others go by the widgets.
    QStringList problems;
    problems << screenlook::controlsOutside(m_app.get()) << screenlook::smallHitAreas(m_app.get())
             << screenlook::overlappingControls(m_app.get())
             << screenlook::clippedTexts(m_app.get())
             << screenlook::faintTexts(m_app.get(), picture)
             << screenlook::blurryPictures(m_app.get());
    QVERIFY2(problems.isEmpty(),
             qPrintable(file + QStringLiteral(":\n  ") + problems.join(QStringLiteral("\n  "))));
}

// The title's shadow lies one row under the title: the lowest row that the shadow changes is
// one below the lowest row of the title's own letters.
void tst_ScreenPictures::checkTitleShadow(platform::ui::ActionBar* bar)
{
    auto* skin = dynamic_cast<shell::CustomActionBarSkin*>(bar->skin());
    QVERIFY2(skin, "the bar wears the app's skin");
    shell::TitleDisplayComponent* title = skin->titleDisplay();
    QVERIFY(title && title->isVisible());
    // Kept to put the title back: the display is emptied below for the third picture, and callers
    // go on using the bar.
    const QString text = bar->title();
    // Runs over the first picture's size and reads both, so the grabs must be equally large. It
    // gives -1 when nothing differs.
    const auto lowestInkRow = [&](const QImage& a, const QImage& b) {
        int lowest = -1;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    lowest = y;
                }
            }
        }
        return lowest;
    };
    const QImage withShadow = title->grab().toImage();
    // The shadow is made invisible through its style rather than by changing the text, so the
    // letters stay exactly where they were in the first picture.
    bar->setProperty("textShadowAlpha", 0.0);
    const QImage titleOnly = title->grab().toImage();
    title->setTitle(QString());
    const QImage empty = title->grab().toImage();
    title->setTitle(text);
    // An invalid QVariant removes the property set above, and the shadow's strength comes from the
    // styles again. The screen is then as it was for the look() that follows.
    bar->setProperty("textShadowAlpha", QVariant());
    const int letters = lowestInkRow(titleOnly, empty);
    QVERIFY2(letters >= 0, "the title shows");
    // One row means one layout unit, and the grab counts in pixels: the shadow ends one pixel
    // lower at ratio 1 and two pixels lower at ratio 2.
    QCOMPARE(lowestInkRow(withShadow, titleOnly), letters + int(withShadow.devicePixelRatio()));
}

// The bars' icons stand on the bar itself, on every screen alike: inside a button's square and
// clear of its icon, the bar shows as it does beside the buttons on the same row.
void tst_ScreenPictures::checkIconsStandOnTheBar(platform::ui::ActionBar* bar)
{
    const QImage picture = bar->grab().toImage();
    const QRect navigation = bar->navigationGroup()->geometry();
    const QList<QAbstractButton*> buttons = bar->findChildren<QAbstractButton*>();
    QVERIFY(!buttons.isEmpty());
    for (QAbstractButton* button : buttons) {
        // Hidden buttons are not in the picture, and a button without an icon has nothing that
        // stands on the bar, so neither has a point to compare.
        if (!button->isVisibleTo(bar) || button->icon().isNull()) {
            continue;
        }
        // Halfway across the button and 5 down is inside its square but above the icon. Any fill
        // the button drew behind its icon would show here.
        const QPoint inside = button->mapTo(bar, QPoint(button->width() / 2, 5));
        // Taken just right of the navigation group and at the same height, so a bar whose colour
        // changes from top to bottom still compares like with like.
        const QPoint beside(navigation.right() + 3, inside.y());
        QCOMPARE(picture.pixelColor(pixelOf(picture, inside)),
                 picture.pixelColor(pixelOf(picture, beside)));
    }
}

void tst_ScreenPictures::skinPictures()
{
    // Every picture at 1x on the bars' blue and at 2x on paper, for a person to look at.
    const QStringList names = shell::SkinPictures::names();
    const int rowHeight = 110;
    // Two pictures stand side by side in a row, and adding 1 before the division rounds up: 7
    // names need 4 rows, so the sheet is 440 high.
    QImage sheet(900, rowHeight * int((names.size() + 1) / 2), QImage::Format_ARGB32);
    sheet.fill(shell::Palette::desk);
    QPainter p(&sheet);
    p.setFont(shell::AppLook::font(13));
    for (int i = 0; i < names.size(); ++i) {
        const int x = (i % 2) * 450;
        const int y = (i / 2) * rowHeight;
        p.fillRect(QRect(x + 4, y + 4, 200, rowHeight - 22), shell::Palette::primary);
        p.fillRect(QRect(x + 210, y + 4, 232, rowHeight - 22), shell::Palette::paper);
        p.drawImage(QPoint(x + 10, y + 10), shell::SkinPictures::draw(names[i], 1));
        QImage dense = shell::SkinPictures::draw(names[i], 2);
        // At its own ratio of 2 the dense picture would be painted at the same size as the plain
        // one. With ratio 1 each of its pixels gets a pixel of the sheet and can be judged by eye.
        dense.setDevicePixelRatio(1);
        p.drawImage(QPoint(x + 216, y + 10), dense);
        p.setPen(shell::Palette::ink);
        p.drawText(QPoint(x + 6, y + rowHeight - 5), names[i]);
        // The sheet shows freshly drawn pictures, while this asks for the one the app itself uses,
        // so a name without a usable picture is found here.
        QVERIFY2(!shell::SkinPictures::picture(names[i]).isNull(), qPrintable(names[i]));
    }
    // The painter has to let go of the image before it is saved; until then the drawing need not
    // be complete.
    p.end();
    QVERIFY(sheet.save(folder() + QStringLiteral("/skin-pictures%1.png").arg(densityName())));
}

void tst_ScreenPictures::hintPictures()
{
    const QStringList paths = player::FingerHintPictures::paths();
    QImage sheet(260 * int(paths.size()), 260, QImage::Format_ARGB32);
    sheet.fill(shell::Palette::paper);
    QPainter p(&sheet);
    for (int i = 0; i < paths.size(); ++i) {
        // Each hint gets a cell of 260 with a margin of 10 and is scaled into 240 by 240, whatever
        // its own size. The second one starts at 260 + 10 = 270.
        p.drawImage(QRect(260 * i + 10, 10, 240, 240), player::FingerHintPictures::draw(paths[i]));
    }
    p.end();
    QVERIFY(sheet.save(folder() + QStringLiteral("/hint-pictures%1.png").arg(densityName())));
}

void tst_ScreenPictures::tutorialScreen()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    checkTitleShadow(static_cast<platform::ui::ActionBar*>(view->topBar()));
    checkIconsStandOnTheBar(static_cast<platform::ui::ActionBar*>(view->topBar()));
    // The drawing fits the screen, centred.
    const QRectF sheet = view->tutorial()->canvasRect();
    const QRectF area(QPointF(0, 0), QSizeF(view->content()->size()));
    // The area is widened by half a unit on each side, so a sheet that ends at a fraction through
    // scaling does not count as cut.
    QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sheet), "the drawing is not cut");
    QVERIFY(std::abs(sheet.center().x() - area.center().x()) < 1);
    QVERIFY(std::abs(sheet.center().y() - area.center().y()) < 1);
    // Paper colour behind the step list, as everywhere around the drawing.
    const QImage canvas = view->tutorialWidget()->grab().toImage();
    const QRect list = view->tutorialWidget()->baseList()->geometry();
    // The list's bottom left corner, one unit inside: a background of the list's own would show
    // here.
    const QPoint behind(list.left() + 1, list.bottom() - 1);
    const QColor underList = canvas.pixelColor(pixelOf(canvas, behind));
    // Either colour is right, because the corner may lie over the sheet or beside it, depending on
    // the window's shape.
    QVERIFY2(underList == shell::Palette::desk || underList == shell::Palette::paper,
             qPrintable(underList.name()));
    look(QStringLiteral("tutorial"));
}

void tst_ScreenPictures::tutorialControlsHidden()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    // A real click rather than a call, so this also covers the button's connection to the hiding.
    // The button that brings the controls back must then show, or the user could not get them
    // again.
    QTest::mouseClick(view->hideButton(), Qt::LeftButton);
    QVERIFY(view->showButton()->isVisibleTo(view));
    look(QStringLiteral("tutorial-hidden"));
}

void tst_ScreenPictures::tutorialAsFavorite()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    auto* skin = dynamic_cast<shell::CustomActionBarSkin*>(
        static_cast<platform::ui::ActionBar*>(view->topBar())->skin());
    QVERIFY(skin);
    // Taken before the click, since the click must change the heart's look and nothing else:
    // neither the title nor the button may move when the mark appears.
    const QRect titleBefore = skin->titleDisplay()->geometry();
    const QRect buttonBefore = view->favoriteButton()->geometry();
    const QImage heartBefore = view->favoriteButton()->grab().toImage();
    QTest::mouseClick(view->favoriteButton(), Qt::LeftButton);
    QVERIFY(view->isFavorited());
    QVERIFY(view->favoritedImage()->isVisibleTo(view));
    // The mark moves nothing; the button's own look says it is a favourite now.
    QCOMPARE(skin->titleDisplay()->geometry(), titleBefore);
    QCOMPARE(view->favoriteButton()->geometry(), buttonBefore);
    QVERIFY(view->favoriteButton()->grab().toImage() != heartBefore);
    look(QStringLiteral("tutorial-favorite"));
}

void tst_ScreenPictures::tutorialFirstRunHints()
{
    QFETCH(QSize, size);
    // init() has just turned the hints off for this run, so they are turned on again before the
    // app and its tutorial view exist.
    shell::Config::getInstance().setFirstTimeUser(true);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    QVERIFY(runUntil(*m_time, [&] { return view->hintStep() == 1; }));
    // Stops the clock halfway through the tap animation, so the picture shows the finger in motion
    // and not at its start or end.
    m_time->advance(TutorialView::CLICK_ANIMATION_MS / 2);
    look(QStringLiteral("tutorial-hint-tap"));
    QVERIFY(runUntil(
        *m_time, [&] { return view->hintStep() == 5; }, 20000, 20));
    look(QStringLiteral("tutorial-hint-favorites"));
    // The favourites hint's tail points up at the favourite button from under the bar.
    auto* balloon = qobject_cast<player::HintBalloon*>(view->balloonGroup());
    QVERIFY(balloon && balloon->isVisible());
    const QRect button = screenlook::rectIn(view->favoriteButton(), m_app.get());
    // The tail's tip lies on the balloon's top edge, so its y is 0 in the balloon. Mapping it to
    // the window lets it be compared with the button, which belongs to another parent.
    const QPoint tip = balloon->mapTo(m_app.get(), QPoint(balloon->tailX(), 0));
    // The tip may be off the button's centre by a quarter of its width, 11 for a button 44 wide,
    // so it still clearly points at this button and not at its neighbour.
    QVERIFY2(std::abs(tip.x() - button.center().x()) <= button.width() / 4,
             qPrintable(QStringLiteral("the tail points at %1, the button spans %2 to %3")
                            .arg(tip.x())
                            .arg(button.left())
                            .arg(button.right())));
    QVERIFY(tip.y() > button.bottom());
    const QImage picture = m_app->grab().toImage();
    // Two units above the tail's base, where it is nearly at its widest. The balloon's fill there
    // proves that the tail is painted and not just reckoned with in the geometry.
    const QColor inTail = picture.pixelColor(
        pixelOf(picture, QPointF(tip.x(), tip.y() + player::HintBalloon::TAIL - 2)));
    QVERIFY2(inTail == player::HintBalloon::FILL, qPrintable(inTail.name()));
}

void tst_ScreenPictures::tutorialEndPreviews()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    // Plays the tutorial through on the virtual clock, as the previews come up only after its end.
    QVERIFY(playToEnd(*m_time, *view->tutorial()));
    QVERIFY(runUntil(
        *m_time, [&] { return view->nextTutorialsGroup()->isVisibleTo(view); }, 20000, 20));
    // The thumbnails arrive over the network.
    QTest::qWait(300);
    look(QStringLiteral("tutorial-end"));
    QCOMPARE(view->previews().size(), TutorialView::MAX_NEXT_TUTORIALS);
    // Everything beside the card lies under the cover: nothing there is as light as paper.
    const QImage picture = m_app->grab().toImage();
    QWidget* card =
        view->nextTutorialsGroup()->findChild<QWidget*>(QStringLiteral("nextTutorialsCard"));
    QVERIFY(card);
    const QRect cardRect = screenlook::rectIn(card, m_app.get());
    const QRect covered = screenlook::rectIn(view->nextTutorialsGroup(), m_app.get());
    int undimmed = 0;
    // Every second unit in both directions is enough to find an uncovered patch and reads only a
    // quarter of the points. The card itself is skipped, as it is meant to be light.
    for (int y = covered.top(); y <= covered.bottom(); y += 2) {
        for (int x = covered.left(); x <= covered.right(); x += 2) {
            if (!cardRect.contains(x, y) &&
                picture.pixelColor(pixelOf(picture, QPointF(x, y))).lightness() > 240) {
                ++undimmed;
            }
        }
    }
    QCOMPARE(undimmed, 0);
}

void tst_ScreenPictures::tutorialKeepsCentredWhenResized()
{
    openApp(QSize(800, 480));
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    // One view goes through all three sizes, turning from wide to upright and back, so the sheet
    // must be fitted anew each time. Starting a fresh app for each size would not show a fit left
    // over from the size before.
    for (const QSize& size : {QSize(1280, 800), QSize(480, 800), QSize(1024, 768)}) {
        m_app->resize(size);
        QCoreApplication::processEvents();
        const QRectF sheet = view->tutorial()->canvasRect();
        const QRectF area(QPointF(0, 0), QSizeF(view->content()->size()));
        // The content is as large as the whole window: the bars lie over it and take no room from
        // the drawing.
        QCOMPARE(area.size(), QSizeF(size));
        QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sheet),
                 qPrintable(sizeName(size) + " cuts the drawing"));
        QVERIFY(std::abs(sheet.center().x() - area.center().x()) < 1);
        QVERIFY(std::abs(sheet.center().y() - area.center().y()) < 1);
        // The same name can serve all three rounds, because the window's size is part of the
        // file's name.
        look(QStringLiteral("tutorial-resized"));
    }
}

void tst_ScreenPictures::shareDialog()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    QTest::mouseClick(view->shareButton(), Qt::LeftButton);
    auto* dialog = services::ShareDialog::dialog();
    QVERIFY(dialog && dialog->isVisible());
    look(QStringLiteral("share"));

    // The note that a message share leaves: wrapped inside the window, over its bottom.
    m_app->activateWindow();
    platform::device::DesktopActions::system().showNotice(
        platform::device::DesktopSocialSharing::MESSAGE_COPIED);
    // The note is looked up by its object name among the app window's children, so it has to be
    // shown inside this window and not as one of its own.
    auto* note = m_app->findChild<QLabel*>(QStringLiteral("notice"));
    QVERIFY(note && note->isVisible());
    // A margin of 8 on every side: in a window of 480 by 800 the note must lie within 8 to 471
    // across and 8 to 791 down.
    const QRect inside = m_app->rect().adjusted(8, 8, -8, -8);
    QVERIFY2(inside.contains(screenlook::rectIn(note, m_app.get())), "the note runs past the edge");
    look(QStringLiteral("share-note"));
}

void tst_ScreenPictures::alertDialog()
{
    QFETCH(QSize, size);
    openApp(size);
    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    // The message is the app's own, so the dialog is judged with a text that users do meet,
    // wrapped at each of the sizes.
    shell::AlertDialog::showDialog(TutorialView::OFFLINE_FAVORITES_MESSAGE);
    look(QStringLiteral("alert"));
    shell::AlertDialog::closeDialog();
}

void tst_ScreenPictures::debugDialog()
{
    QFETCH(QSize, size);
    openApp(size);
    QVERIFY(openTutorial(SAMPLE));
    // The text is set before the dialog opens. Its line breaks, tabs and long first line test how
    // the dialog lays out a report.
    shell::DebugHelper::getInstance()->setDebugText(
        QStringLiteral("TypeError: Error #1009: Cannot access a property of a null object.\n"
                       "\tat player::Tutorial::goPlay()\n\tat player::TutorialView::init()\n"));
    shell::DebugDialog::showDialog();
    look(QStringLiteral("debug"));
}

// While the tutorial screen slides in over the first screen, its play bar never stands over
// that screen's bar, and the application's own logo and favourites button, which the tutorial
// screen does without, are gone from the start.
void tst_ScreenPictures::transitionFrames()
{
    openApp(QSize(800, 480));
    platform::ui::ViewNavigator* navigator = m_app->mainNav();
    // Held on to before the push, because the tutorial becomes the active view while this one can
    // still be seen beneath it.
    platform::ui::View* first = navigator->activeView();
    navigator->setTransitionsEnabled(true);
    navigator->setTransitionDuration(300);
    // openTutorial() would not do here: it waits until the drawing is ready, and by then the slide
    // would be over.
    m_app->invokeHandler({QStringLiteral("com.quillomere.tutorials://") + SAMPLE});
    QVERIFY(runUntil(*m_time, [&] { return navigator->isTransitionPlaying(); }));
    int frame = 0;
    // Real time passes in the loop while the virtual clock stands still. A slide of 300 with waits
    // of 40 gives about seven frames, fewer when grabbing and saving are slow, and the limit of 20
    // ends the loop if the slide never does.
    while (navigator->isTransitionPlaying() && frame < 20) {
        const QImage picture = m_app->grab().toImage();
        picture.save(folder() +
                     QStringLiteral("/transition-%1-800x480%2.png").arg(frame).arg(densityName()));
        auto* view = qobject_cast<TutorialView*>(navigator->views().last());
        QVERIFY(view);
        // Both rectangles are cut to the window, so a bar that is still outside it gives an empty
        // rectangle and cannot count as standing over the header.
        const QRect bar =
            screenlook::rectIn(view->tutorialWidget()->bottomBar(), m_app.get()) & m_app->rect();
        const QRect header = screenlook::rectIn(first->actionBar(), m_app.get()) & m_app->rect();
        QVERIFY2(
            !first->actionBar()->isVisible() || !bar.intersects(header),
            qPrintable(QStringLiteral("frame %1: the play bar stands over the header").arg(frame)));
        QVERIFY2(!m_app->favImage()->isVisible() && !m_app->logoImage()->isVisible(),
                 qPrintable(QStringLiteral("frame %1 shows the application's buttons").arg(frame)));
        ++frame;
        QTest::qWait(40);
    }
    // With no frames at all the checks in the loop would have passed without looking at anything,
    // so at least two are required.
    QVERIFY(frame > 1);
}

bool tst_ScreenPictures::waitForRows(browse::TutorialListScreen* screen)
{
    // Rows alone are not enough: the list may still be loading while the first ones already stand
    // in it.
    const bool rows = runUntil(
        *m_time, [&] { return screen->tutorialsList()->count() > 1 && !screen->isListLoading(); });
    // The thumbnails come over the network.
    QTest::qWait(400);
    return rows;
}

browse::SearchView* tst_ScreenPictures::openCatalogue(QSize size)
{
    openApp(size);
    auto* search = m_app->searchView();
    // Null stands for a missing view as well as for rows that never came, so a single check in the
    // caller covers both.
    return search && waitForRows(search) ? search : nullptr;
}

void tst_ScreenPictures::catalogue()
{
    QFETCH(QSize, size);
    browse::SearchView* search = openCatalogue(size);
    QVERIFY(search);
    look(QStringLiteral("catalogue"));
    checkIconsStandOnTheBar(search->actionBar());

    // The search bar, opened by the search button, over the filter bar.
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    QVERIFY(search->searchBar()->isVisible());
    search->searchTextField()->setText(QStringLiteral("cat"));
    look(QStringLiteral("catalogue-search"));
    // It takes the filter bar's place and covers nothing of the first row.
    const QRect bar = screenlook::rectIn(search->searchBar(), m_app.get());
    const QRect list = screenlook::rectIn(search->tutorialsList(), m_app.get());
    // QRect's bottom is the last row inside it, so a bar that ends at 99 and a list that starts at
    // 100 touch without overlapping, and the strict comparison accepts them.
    QVERIFY2(bar.bottom() < list.top(), qPrintable(QStringLiteral("the search bar ends at %1, the "
                                                                  "list starts at %2")
                                                       .arg(bar.bottom())
                                                       .arg(list.top())));
}

// A title longer than its room is cut short with an ellipsis, in a row and on the bar.
void tst_ScreenPictures::longTitles()
{
    QFETCH(QSize, size);
    browse::SearchView* search = openCatalogue(size);
    QVERIFY(search);
    const QString title =
        QStringLiteral("How to draw a very sleepy cat curled up on a soft cushion by the fire");
    const catalogue::OutputPtr first = search->rows().first();
    // A copy made by way of JSON, so the new title does not reach the record that other holders of
    // the shared pointer see. Putting the copy into the model at row 0 is what makes the list show
    // it.
    auto record = catalogue::Output::fromJson(first->toJson());
    record->setTitle(title);
    search->tutorials()->set(0, QVariant::fromValue(record));
    QCoreApplication::processEvents();
    look(QStringLiteral("catalogue-long-title"));
    const auto labels = search->tutorialsList()->findChildren<QLabel*>();
    const bool cut = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text().endsWith(QChar(0x2026)) && label->isVisible();
    });
    // Where it does not fit (on a phone held upright) it is cut; elsewhere it shows whole, and
    // the look's checks say that no text is clipped.
    QVERIFY2(cut || size.width() > 700, "the long title is cut short with an ellipsis");

    TutorialView* view = openTutorial(SAMPLE);
    QVERIFY(view);
    auto* bar = static_cast<platform::ui::ActionBar*>(view->topBar());
    // Set after the tutorial has loaded, so the loading does not replace it with the tutorial's
    // own title.
    bar->setTitle(title);
    auto* skin = dynamic_cast<shell::CustomActionBarSkin*>(bar->skin());
    QVERIFY(skin);
    if (size.width() < 700) {
        QVERIFY(skin->titleDisplay()->isTruncated());
        QVERIFY(skin->titleDisplay()->titleField().text.endsWith(QChar(0x2026)));
    }
    checkTitleShadow(bar);
    look(QStringLiteral("tutorial-long-title"));
}

void tst_ScreenPictures::sideMenu()
{
    QFETCH(QSize, size);
    QVERIFY(openCatalogue(size));
    m_app->sideMenu_toggle();
    // Both must be done: the categories have arrived, and the menu has stopped sliding. A click
    // during the slide could land on another place than the one reckoned below.
    QVERIFY(runUntil(*m_time, [&] {
        return m_app->sideMenuView()->categories() && !m_app->showSideMenu()->isPlaying();
    }));
    QTest::qWait(600);
    look(QStringLiteral("side-menu"));

    // A category chosen there: the catalogue lists it under its name.
    platform::ui::List* list = m_app->sideMenuView()->categoriesList();
    const int row = 3;
    // The middle of the fourth row, as rows count from 0: with rows 40 high, y is 3 * 40 + 20 =
    // 140. This holds while the list is scrolled to its top.
    const QPoint at(list->viewport()->width() / 2, row * list->rowHeight() + list->rowHeight() / 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    browse::SearchView* search = m_app->searchView();
    // The title is empty until a category is chosen, so it tells the new listing from the old one.
    // The row count alone could still be that of the first page.
    QVERIFY(runUntil(*m_time, [&] {
        return !m_app->hideSideMenu()->isPlaying() && !search->title().isEmpty() &&
               search->tutorialsList()->count() > 0 && !search->isListLoading();
    }));
    QTest::qWait(400);
    checkTitleShadow(search->actionBar());
    look(QStringLiteral("catalogue-category"));
}

void tst_ScreenPictures::keywordResults()
{
    QFETCH(QSize, size);
    browse::SearchView* search = openCatalogue(size);
    QVERIFY(search);
    search->searchTextField()->setText(QStringLiteral("tree"));
    search->doSearch();
    // Read straight after the search without a wait, which works because transitions are off and
    // the results view is active at once.
    auto* results = qobject_cast<browse::SearchByTermView*>(m_app->mainNav()->activeView());
    QVERIFY(results);
    QVERIFY(waitForRows(results));
    checkTitleShadow(results->actionBar());
    checkIconsStandOnTheBar(results->actionBar());
    look(QStringLiteral("keyword-results"));
}

void tst_ScreenPictures::favorites()
{
    QFETCH(QSize, size);
    QVERIFY(openCatalogue(size));
    for (const QString& id : {QStringLiteral("1001"), QStringLiteral("1003")}) {
        TutorialView* view = openTutorial(id);
        QVERIFY(view);
        // The click has to wait until the view holds the tutorial's saved record, which arrives
        // apart from the drawing.
        QVERIFY(runUntil(*m_time, [&] { return !view->saveObj().has_value() ? false : true; }));
        QTest::mouseClick(view->favoriteButton(), Qt::LeftButton);
        QVERIFY(view->isFavorited());
        view->onBack();
        // The next round pushes a new tutorial, so the catalogue must be the active view again
        // first. Otherwise openTutorial() could find the old view and take it for the new one.
        QVERIFY(runUntil(*m_time,
                         [&] { return m_app->mainNav()->activeView() == m_app->searchView(); }));
    }
    m_app->searchView()->showFavorites();
    QVERIFY(runUntil(*m_time, [&] { return m_app->searchView()->tutorialsList()->count() >= 2; }));
    look(QStringLiteral("favorites"));

    // A row swiped to the left shows its delete bar.
    auto rows = m_app->searchView()->tutorialsList()->findChildren<browse::TutorialItemRenderer*>();
    // findChildren lists renderers in the order they were added as children, which need not be
    // their order on the screen. Sorting by y makes the first one the top row.
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QVERIFY(!rows.isEmpty());
    // The gesture is built by hand and passed to the row, so the test does not depend on the speed
    // and distance that a real swipe needs.
    platform::ui::SwipeGesture left;
    left.direction = platform::ui::SwipeGesture::Direction::Left;
    left.offsetX = -1;
    rows.first()->onSwipe(left);
    // The row takes some time to open its delete bar, so the picture waits until the row itself
    // reports state 1.
    QVERIFY(runUntil(*m_time, [&] { return rows.first()->FLAGSTATE() == 1; }));
    QTest::qWait(50);
    look(QStringLiteral("favorites-delete"));
}

void tst_ScreenPictures::offlineDialog()
{
    QFETCH(QSize, size);
    QVERIFY(openCatalogue(size));
    // The callback does nothing, as only the dialog's look matters here and none of its buttons is
    // pressed.
    browse::OfflineDialog::showDialog([] {});
    look(QStringLiteral("offline"));
    browse::OfflineDialog::closeDialog();
}

void tst_ScreenPictures::settingsDialog()
{
    QFETCH(QSize, size);
    QVERIFY(openCatalogue(size));
    QWidget* dialog = browse::SettingsDialog::showDialog([] {});
    QVERIFY(dialog && dialog->isVisible());
    look(QStringLiteral("settings"));
    // Each radio's disc lies under its icon, one unit in from the icon's bounds: the chrome
    // colour fills the icon's middle and leaves its corner clear.
    const auto radios = dialog->findChildren<platform::ui::RadioButton*>();
    QVERIFY(!radios.isEmpty());
    for (platform::ui::RadioButton* radio : radios) {
        const QRectF icon = radio->skin().iconRect(*radio);
        const QImage picture = radio->grab().toImage();
        // Asked from the styles and not written out here, so the test follows when the app's look
        // changes its chrome colour.
        const QColor chrome = platform::ui::Styles::get(radio, "chromeColor").value<QColor>();
        // A checked radio carries its mark in the middle, which covers the disc there, so only the
        // others can show the chrome colour at that point.
        if (!radio->isChecked()) {
            QCOMPARE(picture.pixelColor(pixelOf(picture, icon.center())).rgb(), chrome.rgb());
        }
        // The icon's corner lies outside the round disc. A disc filled as a square, or one larger
        // than the icon, would give it some alpha.
        QVERIFY2(picture.pixelColor(pixelOf(picture, icon.topLeft())).alpha() == 0,
                 "the disc stays inside the icon's bounds");
    }
    browse::SettingsDialog::closeDialog();
}

void tst_ScreenPictures::categoriesDialog()
{
    QFETCH(QSize, size);
    QVERIFY(openCatalogue(size));
    auto* dialog = browse::CategoriesDialog::showDialog([] {});
    QVERIFY(dialog);
    // The categories come from the server, so the dialog opens in its loading state. The picture
    // is meant to show the list and not the busy sign.
    QVERIFY(runUntil(*m_time, [&] { return !dialog->isLoading(); }));
    QTest::qWait(100);
    look(QStringLiteral("categories"));
    browse::CategoriesDialog::closeDialog();
}

QTEST_MAIN(tst_ScreenPictures)
#include "tst_ScreenPictures.moc"
