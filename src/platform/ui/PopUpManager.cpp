/*
 * Keeps pop-ups as child widgets of a window and tracks them in one list whose order is the
 * stacking order. The static functions work on a single PopUpLayer, which also filters the events
 * of parents and windows to keep covers and centred pop-ups in place. addPopUp() finds or creates
 * the entry, moves the widget into the window, sets up the cover and brings both to the front;
 * removePopUp() undoes this. A pop-up has to be added before it can be centred or brought to the
 * front, as unknown ones are ignored there.
 */
#include "platform/ui/PopUpManager.h"

#include "platform/ui/Styles.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace platform::ui {

namespace {

// Lies over the whole window beneath a modal pop-up and swallows the input meant for what is
// under it.
class ModalCover final : public QWidget {
public:
    explicit ModalCover(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("modalCover"));
        // Qt sends touch events only to widgets with this attribute.
        setAttribute(Qt::WA_AcceptTouchEvents);
        // A click on the cover gives it the keyboard focus, so keys typed next are swallowed here
        // too.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The app's "modalTransparencyColor" at "modalTransparency", as its styles give them.
        QPainter p(this);
        QColor cover =
            Styles::get(this, "modalTransparencyColor", QColor(Qt::black)).value<QColor>();
        // An alpha must lie between 0 and 1, so a style value of 1.5 gives an opaque cover.
        cover.setAlphaF(
            std::clamp(Styles::get(this, "modalTransparency", 0.31).toDouble(), 0.0, 1.0));
        p.fillRect(rect(), cover);
    }
    bool event(QEvent* event) override
    {
        // Returning true without calling QWidget::event() keeps input from going on to the window
        // behind, and keeps Tab from moving the focus out of the cover.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

// The QPointers clear themselves when their widget is destroyed, so an entry may outlive its
// parent or cover; code that uses them checks first.
struct Entry {
    QPointer<QWidget> popUp;
    QPointer<QWidget> parent;
    QPointer<QWidget> cover;
    bool modal = false;
    bool centred = false;
};

// The state behind the static interface: the shown pop-ups, bottom to top, and the watch on
// their parents' and windows' sizes.
class PopUpLayer final : public QObject {
public:
    static PopUpLayer* instance()
    {
        // The application object owns the layer. When it deletes the layer this pointer turns
        // null, and the next call makes a new one.
        static QPointer<PopUpLayer> layer;
        if (!layer) {
            layer = new PopUpLayer(qApp);
        }
        return layer;
    }

    explicit PopUpLayer(QObject* parent) : QObject(parent) {}

    QList<Entry> entries;
    QPointer<QWidget> topLevel;

    // The result points into the list, so it must not be used once entries are added, removed or
    // reordered.
    Entry* find(const QWidget* popUp)
    {
        for (Entry& entry : entries) {
            if (entry.popUp == popUp) {
                return &entry;
            }
        }
        return nullptr;
    }

    // Drops the entries of pop-ups that are gone (or going: gone is being destroyed).
    void prune(const QObject* gone = nullptr)
    {
        // Walks backwards so that removeAt() doesn't shift entries still to be checked. The cover
        // belongs to the window, not to the pop-up, so it has to be deleted here.
        for (qsizetype i = entries.size() - 1; i >= 0; --i) {
            if (!entries[i].popUp || static_cast<QObject*>(entries[i].popUp.data()) == gone) {
                delete entries[i].cover.data();
                entries.removeAt(i);
            }
        }
    }

    // Removing the filter first leaves one installation however often a widget is watched; the
    // parent and the window may also be the same widget.
    void watch(QWidget* widget)
    {
        if (widget) {
            widget->removeEventFilter(this);
            widget->installEventFilter(this);
        }
    }

    // Fits the cover to the window and recentres the pop-up if asked to; a pop-up that isn't
    // centred keeps its position.
    void place(Entry& entry)
    {
        QWidget* popUp = entry.popUp;
        QWidget* parent = entry.parent;
        if (!popUp || !parent) {
            return;
        }
        QWidget* window = parent->window();
        if (entry.cover) {
            entry.cover->setGeometry(window->rect());
        }
        if (!entry.centred) {
            return;
        }
        const QRect area(parent == window ? QPoint(0, 0) : parent->mapTo(window, QPoint(0, 0)),
                         parent->size());
        // QRect::center() lies up to a pixel left of and above the true middle for even sizes,
        // which the added point makes up for. In a 400 x 300 area the centre is (199, 149); a 100
        // x 50 pop-up lands at (150, 125), with equal space on both sides.
        const QPoint topLeft =
            area.center() - QPoint(popUp->width() / 2, popUp->height() / 2) + QPoint(1, 1);
        popUp->move(topLeft);
    }

    // The cover goes up first, so it ends above the other pop-ups but below its own.
    void raise(Entry& entry)
    {
        if (entry.cover) {
            entry.cover->raise();
        }
        if (entry.popUp) {
            entry.popUp->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            for (Entry& entry : entries) {
                // Several pop-ups can share a parent or a window, so the loop goes on after a
                // match.
                if (entry.parent &&
                    (entry.parent == watched || entry.parent->window() == watched)) {
                    place(entry);
                }
            }
        }
        // The event is only observed; the watched widget still has to handle it.
        return false;
    }
};

// Tries the widget set as top level, then the active window, then the first visible top-level
// widget. With none of these the result is null, and addPopUp() makes the pop-up a window.
QWidget* defaultParent()
{
    PopUpLayer* layer = PopUpLayer::instance();
    if (layer->topLevel) {
        return layer->topLevel;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

void PopUpManager::setTopLevelApplication(QWidget* widget)
{
    PopUpLayer::instance()->topLevel = widget;
}

QWidget* PopUpManager::topLevelApplication()
{
    return PopUpLayer::instance()->topLevel;
}

void PopUpManager::addPopUp(QWidget* popUp, QWidget* parent, bool modal)
{
    if (!popUp) {
        return;
    }
    PopUpLayer* layer = PopUpLayer::instance();
    layer->prune();
    // A pop-up can't lie in itself or in one of its own descendants, so such a parent is treated
    // as if none were given.
    if (!parent || parent == popUp || popUp->isAncestorOf(parent)) {
        parent = defaultParent();
    }
    Entry* entry = layer->find(popUp);
    if (!entry) {
        layer->entries.append(Entry{popUp, nullptr, nullptr, false, false});
        entry = &layer->entries.last();
        // Connected only for a new entry; adding a shown pop-up again must not connect a second
        // time.
        QObject::connect(popUp, &QObject::destroyed, layer,
                         [layer](QObject* gone) { layer->prune(gone); });
    }
    entry->parent = parent;
    entry->modal = modal;
    if (!parent) {
        // No window to lie in: the pop-up becomes a window of its own.
        delete entry->cover.data();
        popUp->setParent(nullptr);
        // There is no window to cover here, so Qt's own modality blocks the other windows instead.
        popUp->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        popUp->show();
        popUp->raise();
        return;
    }
    QWidget* window = parent->window();
    // setParent() hides the widget and resets its position, so it is skipped when the pop-up is
    // already in this window.
    if (popUp->parentWidget() != window) {
        popUp->setParent(window);
    }
    // A size set explicitly is kept; otherwise the pop-up takes its preferred size.
    if (!popUp->testAttribute(Qt::WA_Resized)) {
        popUp->adjustSize();
    }
    // A cover already in this window is reused. One left in another window can't serve here and is
    // replaced.
    if (modal && (!entry->cover || entry->cover->parentWidget() != window)) {
        delete entry->cover.data();
        entry->cover = new ModalCover(window);
    } else if (!modal) {
        delete entry->cover.data();
    }
    // A new pop-up starts at the parent's top left corner, in window coordinates. For a centred
    // one place() works out the position below.
    if (!entry->centred) {
        popUp->move(parent == window ? QPoint(0, 0) : parent->mapTo(window, QPoint(0, 0)));
    }
    layer->watch(window);
    layer->watch(parent);
    layer->place(*entry);
    if (entry->cover) {
        entry->cover->show();
    }
    // The list is reordered by the next call, so entry isn't used after this point.
    popUp->show();
    // Added last: above every other pop-up.
    PopUpManager::bringToFront(popUp);
    popUp->setFocus(Qt::PopupFocusReason);
}

// The flag lives in the entry: it survives adding the pop-up again while shown, but is lost with
// removal.
void PopUpManager::centerPopUp(QWidget* popUp)
{
    PopUpLayer* layer = PopUpLayer::instance();
    if (Entry* entry = layer->find(popUp)) {
        entry->centred = true;
        layer->place(*entry);
    }
}

void PopUpManager::bringToFront(QWidget* popUp)
{
    PopUpLayer* layer = PopUpLayer::instance();
    layer->prune();
    for (qsizetype i = 0; i < layer->entries.size(); ++i) {
        if (layer->entries[i].popUp == popUp) {
            // Moving the entry to the end of the list keeps popUps() in step with the order on
            // screen.
            Entry entry = layer->entries.takeAt(i);
            layer->entries.append(entry);
            layer->raise(layer->entries.last());
            return;
        }
    }
}

void PopUpManager::removePopUp(QWidget* popUp)
{
    PopUpLayer* layer = PopUpLayer::instance();
    for (qsizetype i = 0; i < layer->entries.size(); ++i) {
        if (layer->entries[i].popUp == popUp) {
            // Taken out of the list before the widget changes, so code that runs on hiding already
            // finds it removed.
            Entry entry = layer->entries.takeAt(i);
            delete entry.cover.data();
            // Without this, adding the same widget again later would leave two connections to
            // prune().
            QObject::disconnect(popUp, &QObject::destroyed, layer, nullptr);
            popUp->hide();
            popUp->setParent(nullptr);
            break;
        }
    }
}

bool PopUpManager::isPopUp(const QWidget* popUp)
{
    return PopUpLayer::instance()->find(popUp) != nullptr;
}

bool PopUpManager::isModal(const QWidget* popUp)
{
    const Entry* entry = PopUpLayer::instance()->find(popUp);
    return entry && entry->modal;
}

QWidget* PopUpManager::modalCover(const QWidget* popUp)
{
    const Entry* entry = PopUpLayer::instance()->find(popUp);
    return entry ? entry->cover.data() : nullptr;
}

QList<QWidget*> PopUpManager::popUps()
{
    QList<QWidget*> result;
    for (const Entry& entry : PopUpLayer::instance()->entries) {
        if (entry.popUp) {
            result.append(entry.popUp);
        }
    }
    return result;
}

} // namespace platform::ui
