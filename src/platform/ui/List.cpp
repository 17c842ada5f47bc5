/*
 * Shows the top-level rows of an item model with a small pool of recycled widgets. Model signals,
 * resizing and scrolling all end in layoutRows(), which works out the visible index range from the
 * scroll bar value, frees widgets outside it and binds widgets to the newly visible items. The
 * scroll bar holds the one scroll position: dragging, the glide and calls from code set its value,
 * and scrollContentsBy() reacts. When the row count or height changes, updateScrollRange() must
 * run before layoutRows(), because it measures the row height and clamps the position that the
 * layout reads.
 */
#include "platform/ui/List.h"

#include "platform/ui/DefaultItemRenderer.h"
#include "platform/ui/ItemRenderer.h"
#include "platform/ui/ListModel.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

constexpr int FALLBACK_ROW_HEIGHT = 44;
// Flick glide: deceleration in pixels per ms², fastest start speed in pixels per ms.
constexpr double GLIDE_DECELERATION = 0.003;
constexpr double GLIDE_MAX_SPEED = 6.0;
constexpr double GLIDE_MIN_SPEED = 0.3;

// A null object, a map without the key and an item of another type count as not busy.
bool defaultBusyTest(const QVariant& item)
{
    if (item.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* object = item.value<QObject*>();
        return object && object->property("isLoading").toBool();
    }
    if (item.metaType() == QMetaType::fromType<QVariantMap>()) {
        return item.toMap().value(QStringLiteral("isLoading")).toBool();
    }
    return false;
}

} // namespace

List::List(QWidget* parent)
    : QAbstractScrollArea(parent), m_busyTest(defaultBusyTest), m_glide(new QVariantAnimation(this))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(true);
    m_glide->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        verticalScrollBar()->setValue(static_cast<int>(std::lround(value.toDouble())));
    });
}

List::~List()
{
    m_glide->stop();
    // A model made by setItems() is a child of the list and is deleted by the base class
    // destructor, when the members used by the lambdas are already gone. Its destroyed signal must
    // not reach them.
    for (const auto& connection : m_modelConnections) {
        disconnect(connection);
    }
}

void List::setDataProvider(QAbstractItemModel* model)
{
    if (model == m_model) {
        return;
    }
    for (const auto& connection : m_modelConnections) {
        disconnect(connection);
    }
    m_modelConnections.clear();
    if (m_ownModel && m_ownModel != model) {
        // Deleted later because this call may come from a handler of one of the old model's own
        // signals.
        m_ownModel->deleteLater();
        m_ownModel = nullptr;
    }
    m_model = model;
    connectModel();
    stopScrolling();
    setSelectedIndex(-1);
    releaseAllRows();
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    // The scroll bar reports nothing if it was already at 0, so the rows have to be laid out
    // explicitly.
    layoutRows(true);
}

void List::setItems(const QVariantList& items)
{
    // Refilling the model already shown keeps its connections; the reset signal refreshes the
    // rows.
    if (m_ownModel && m_model == m_ownModel) {
        m_ownModel->setItems(items);
        return;
    }
    auto* model = new ListModel(items, this);
    setDataProvider(model);
    // Set only after setDataProvider(), which retires the model found in m_ownModel. Set earlier,
    // the new model would pass for the current one and the previous one would stay alive.
    m_ownModel = model;
}

void List::connectModel()
{
    QAbstractItemModel* model = m_model;
    if (!model) {
        return;
    }
    m_modelConnections << connect(model, &QAbstractItemModel::rowsInserted, this,
                                  [this](const QModelIndex& parent, int first, int last) {
                                      // Changes below a top-level row are ignored, as the list
                                      // shows only the top level.
                                      if (parent.isValid()) {
                                          return;
                                      }
                                      shiftRows(first, last - first + 1);
                                  });
    m_modelConnections << connect(model, &QAbstractItemModel::rowsRemoved, this,
                                  [this](const QModelIndex& parent, int first, int last) {
                                      if (parent.isValid()) {
                                          return;
                                      }
                                      // Rows of the removed items are freed, later ones move up.
                                      for (int i = first; i <= last; ++i) {
                                          if (ItemRenderer* r = m_shown.take(i)) {
                                              r->hide();
                                              m_free.append(r);
                                          }
                                      }
                                      // Cleared before the shift, which moves only a selection
                                      // behind the removed rows. With rows 2 to 3 removed, a
                                      // selection at 3 is dropped and one at 5 becomes 3.
                                      if (m_selectedIndex >= first && m_selectedIndex <= last) {
                                          setSelectedIndex(-1);
                                      }
                                      shiftRows(last + 1, -(last - first + 1));
                                  });
    m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The selection goes with the old items, but the scroll position stays as far as the new
        // range allows.
        setSelectedIndex(-1);
        releaseAllRows();
        updateScrollRange();
        layoutRows(true);
    });
    m_modelConnections << connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
        updateScrollRange();
        layoutRows(true);
    });
    m_modelConnections << connect(model, &QAbstractItemModel::dataChanged, this,
                                  [this] { layoutRows(true); });
    // QPointer is already null when destroyed is sent, so count() is 0 here and the layout comes
    // out empty.
    m_modelConnections << connect(model, &QObject::destroyed, this, [this] {
        m_modelConnections.clear();
        releaseAllRows();
        updateScrollRange();
        layoutRows();
    });
}

// Renumbers the shown widgets and the selection from first onwards. Inserting two rows at 3 moves
// the widgets at 3 and 4 to 5 and 6, and layoutRows() then fills the gap. A negative delta needs
// the target indices freed beforehand, or two widgets would land on one key. The map is built anew
// because shifting keys in place could overwrite entries not yet moved.
void List::shiftRows(int first, int delta)
{
    QHash<int, ItemRenderer*> shifted;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        shifted.insert(it.key() >= first ? it.key() + delta : it.key(), it.value());
    }
    m_shown = shifted;
    if (m_selectedIndex >= first) {
        m_selectedIndex += delta;
        emit selectedIndexChanged(m_selectedIndex);
    }
    updateScrollRange();
    // Rebinds because renderers that kept their item now have a different index.
    layoutRows(true);
}

int List::count() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariant List::itemAt(int index) const
{
    if (!m_model || index < 0 || index >= count()) {
        return {};
    }
    const QModelIndex modelIndex = m_model->index(index, 0);
    QVariant item = m_model->data(modelIndex, ListModel::ItemRole);
    // An invalid value under ItemRole means that the model does not serve that role, so the
    // display text stands in.
    return item.isValid() ? item : m_model->data(modelIndex, Qt::DisplayRole);
}

void List::setItemRendererFactory(RendererFactory factory)
{
    m_factory = std::move(factory);
    // m_shown and m_free point into m_pool, so both are emptied before the pool's widgets are
    // given up for deletion.
    m_shown.clear();
    m_free.clear();
    for (ItemRenderer* renderer : std::as_const(m_pool)) {
        renderer->hide();
        renderer->deleteLater(); // may be inside one of its own handlers
    }
    m_pool.clear();
    // The new renderers may have another size hint, so the height is measured again.
    m_measuredRowHeight = 0;
    updateScrollRange();
    layoutRows(true);
}

void List::setRowHeight(int pixels)
{
    m_rowHeight = std::max(0, pixels);
    updateScrollRange();
    layoutRows(true);
}

int List::rowHeight() const
{
    if (m_rowHeight > 0) {
        return m_rowHeight;
    }
    return m_measuredRowHeight > 0 ? m_measuredRowHeight : FALLBACK_ROW_HEIGHT;
}

// Fixes the automatic row height once, from a renderer's size hint, without assigning an item
// here. The renderer goes to the free pool, where the next layout picks it up. A hint of zero or
// less gives the fallback height, which keeps rowHeight() positive for the divisions by it.
void List::measureRowHeight()
{
    if (m_rowHeight > 0 || m_measuredRowHeight > 0) {
        return;
    }
    ItemRenderer* renderer = takeRenderer();
    const int h = renderer->sizeHint().height();
    m_measuredRowHeight = h > 0 ? h : FALLBACK_ROW_HEIGHT;
    m_free.append(renderer);
}

void List::setBusyItemTest(ItemTest test)
{
    m_busyTest = test ? std::move(test) : ItemTest(defaultBusyTest);
    layoutRows(true);
}

bool List::isBusyItem(const QVariant& item) const
{
    return m_busyTest && m_busyTest(item);
}

QVariant List::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

void List::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        index = -1;
    }
    if (index == m_selectedIndex) {
        return;
    }
    m_selectedIndex = index;
    // Rows are updated before the signal, so handlers find them in step with the new index.
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        it.value()->setSelected(it.key() == m_selectedIndex);
    }
    emit selectedIndexChanged(index);
}

int List::verticalScrollPosition() const
{
    return verticalScrollBar()->value();
}

void List::setVerticalScrollPosition(int position)
{
    // A running glide would overwrite the new position at its next step.
    stopScrolling();
    verticalScrollBar()->setValue(position);
}

int List::contentHeight() const
{
    return count() * rowHeight();
}

int List::viewportHeight() const
{
    return viewport()->height();
}

int List::maxVerticalScrollPosition() const
{
    return std::max(0, contentHeight() - viewportHeight());
}

bool List::isScrolledToEnd() const
{
    return contentHeight() > viewportHeight() &&
           verticalScrollPosition() >= maxVerticalScrollPosition();
}

// With rows of 44 pixels, a view of 200 and position 0, row 5 spans 220 to 264, so the list
// scrolls to 264 - 200 = 64.
bool List::ensureIndexIsVisible(int index)
{
    if (index < 0 || index >= count()) {
        return false;
    }
    const int h = rowHeight();
    const int top = index * h;
    const int pos = verticalScrollPosition();
    if (top < pos) {
        setVerticalScrollPosition(top);
    } else if (top + h > pos + viewportHeight()) {
        setVerticalScrollPosition(top + h - viewportHeight());
    }
    return true;
}

bool List::isGliding() const
{
    return m_glide->state() == QAbstractAnimation::Running;
}

void List::stopScrolling()
{
    m_glide->stop();
}

ItemRenderer* List::rendererAt(int index) const
{
    return m_shown.value(index, nullptr);
}

int List::indexAt(const QPoint& viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollPosition();
    // Integer division rounds towards zero, so without this test a point just above the content
    // would count as row 0.
    if (y < 0 || viewportPos.y() < 0) {
        return -1;
    }
    const int index = y / rowHeight();
    return index < count() ? index : -1;
}

void List::updateScrollRange()
{
    if (count() > 0) {
        measureRowHeight();
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(std::max(1, viewportHeight()));
    bar->setSingleStep(std::max(1, rowHeight() / 2));
    // The range needs the row height measured above. Narrowing it can clamp the value, which calls
    // scrollContentsBy() and lays out rows before this returns.
    bar->setRange(0, maxVerticalScrollPosition());
}

ItemRenderer* List::takeRenderer()
{
    if (!m_free.isEmpty()) {
        return m_free.takeLast();
    }
    ItemRenderer* renderer = m_factory ? m_factory(viewport()) : nullptr;
    if (!renderer) {
        renderer = new DefaultItemRenderer(viewport());
    }
    // A factory may ignore the parent it is given, but row geometry is relative to the viewport.
    renderer->setParent(viewport());
    renderer->hide();
    m_pool.append(renderer);
    return renderer;
}

void List::releaseAllRows()
{
    for (ItemRenderer* renderer : std::as_const(m_shown)) {
        renderer->hide();
        m_free.append(renderer);
    }
    m_shown.clear();
}

// Matches the widgets to the visible range. Without rebind, rows that stay visible are only moved,
// which keeps scrolling cheap; rebind assigns their items again and is needed whenever items or
// indices may have changed.
void List::layoutRows(bool rebind)
{
    const int n = count();
    const int h = rowHeight();
    const int vh = viewportHeight();
    const int pos = verticalScrollPosition();
    int first = 0;
    int last = -1;
    if (n > 0 && vh > 0) {
        first = std::clamp(pos / h, 0, n - 1);
        // The last visible pixel is pos + vh - 1, so a row starting exactly at the lower edge is
        // left out. With h 44, vh 200 and pos 100, the range is 100 / 44 = 2 to 299 / 44 = 6.
        last = std::min(n - 1, (pos + vh - 1) / h);
    }
    // Rows that scrolled out (or lost their item) go back to the free pool first, so that at
    // most a screenful is ever alive.
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            m_free.append(it.value());
            it = m_shown.erase(it);
        } else {
            ++it;
        }
    }
    const int w = viewport()->width();
    for (int i = first; i <= last; ++i) {
        ItemRenderer* renderer = m_shown.value(i, nullptr);
        const bool fresh = renderer == nullptr;
        if (fresh) {
            renderer = takeRenderer();
            m_shown.insert(i, renderer);
        }
        if (fresh || rebind) {
            renderer->assign(this, i, itemAt(i));
        }
        // A recycled widget still carries the selected state of its former row.
        renderer->setSelected(i == m_selectedIndex);
        renderer->setGeometry(0, i * h - pos, w, h);
        renderer->show();
    }
}

void List::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutRows();
}

// Reached whenever the scroll bar value changes, whatever moved it. Rows are placed anew instead
// of the viewport being scrolled.
void List::scrollContentsBy(int, int)
{
    layoutRows();
    emit verticalScrollPositionChanged(verticalScrollPosition());
}

bool List::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so it has to start a gesture too, or
    // the second of two quick taps would be lost.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            press(mouse->position(), mouse->timestamp());
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressed) {
            drag(mouse->position(), mouse->timestamp());
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_pressed && mouse->button() == Qt::LeftButton) {
            release(mouse->position());
        }
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(event);
    }
}

void List::press(const QPointF& pos, quint64 timestamp)
{
    // Touching the list halts a glide; releasing without travel still counts as a tap.
    stopScrolling();
    m_pressed = true;
    m_dragging = false;
    m_moved = false;
    m_pressPos = pos;
    m_lastPos = pos;
    m_lastTime = timestamp;
    m_pressScroll = verticalScrollPosition();
    m_velocity = 0.0;
}

void List::drag(const QPointF& pos, quint64 timestamp)
{
    const QPointF travel = pos - m_pressPos;
    // The direction is decided once per press, when the travel first exceeds the threshold. With a
    // threshold of 10, a move of 6 across and 5 down totals 11 and is sideways, so this press will
    // not scroll, even if it turns vertical later.
    if (!m_moved && travel.manhattanLength() > m_dragThreshold) {
        m_moved = true;
        // A mainly vertical move scrolls; a sideways one is left to the rows (swipes).
        m_dragging = std::abs(travel.y()) >= std::abs(travel.x());
    }
    if (!m_dragging) {
        return;
    }
    // Converted before subtracting, since unsigned timestamps would wrap if out of order. The
    // minimum of 1 ms avoids division by zero.
    const double dt =
        std::max<double>(1.0, static_cast<double>(timestamp) - static_cast<double>(m_lastTime));
    const double speed = (m_lastPos.y() - pos.y()) / dt;
    // Averaging smooths uneven events. Moving up 20 pixels in 10 ms is a speed of 2, which takes a
    // velocity of 0 to 1. Positive values scroll towards the end.
    m_velocity = 0.5 * m_velocity + 0.5 * speed;
    m_lastPos = pos;
    m_lastTime = timestamp;
    // Counted from the press position rather than the last event, so rounding errors do not add
    // up.
    verticalScrollBar()->setValue(m_pressScroll - static_cast<int>(std::lround(travel.y())));
}

void List::release(const QPointF& pos)
{
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        startGlide(m_velocity);
        return;
    }
    // A sideways move is neither a scroll nor a tap, so nothing is reported.
    if (m_moved) {
        return;
    }
    const int index = indexAt(pos.toPoint());
    if (index >= 0) {
        setSelectedIndex(index);
        emit itemTapped(index, itemAt(index));
    } else {
        emit emptyAreaTapped();
    }
    emit clicked();
}

void List::startGlide(double velocity)
{
    const double speed = std::min(std::abs(velocity), GLIDE_MAX_SPEED);
    if (speed < GLIDE_MIN_SPEED) {
        return;
    }
    // Distance and time of a uniform slowdown to rest. A speed of 3 gives 9 / 0.006 = 1500 pixels
    // in about 1000 ms. The OutQuad curve starts at twice its average speed, 2 * 1500 / 1000 = 3,
    // so the glide takes over at the speed of the finger.
    const double distance = speed * speed / (2.0 * GLIDE_DECELERATION);
    const int duration = static_cast<int>(speed / GLIDE_DECELERATION);
    const int from = verticalScrollPosition();
    const int to = std::clamp(from + static_cast<int>(std::copysign(distance, velocity)), 0,
                              maxVerticalScrollPosition());
    // At either end of the content there is nowhere left to glide.
    if (to == from) {
        return;
    }
    m_glide->setStartValue(static_cast<double>(from));
    m_glide->setEndValue(static_cast<double>(to));
    m_glide->setDuration(std::max(1, duration));
    m_glide->start();
}

} // namespace platform::ui
