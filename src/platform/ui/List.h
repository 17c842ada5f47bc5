#pragma once

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <functional>

class QVariantAnimation;

namespace platform::ui {

class ItemRenderer;
class ListModel;

// A vertical list of equally high rows. Row widgets come from a renderer factory and are recycled
// as the list scrolls, so only about a screenful of them exists whatever the number of items. The
// items come from a data provider (any item model, read at ListModel::ItemRole, else at the display
// role). The list scrolls by wheel, by dragging with the mouse or a finger (with a flick that
// glides on), and from code. A press released without travel is a tap: on a row it selects the
// row and reports itemTapped; below the last row it reports emptyAreaTapped; both report clicked.
class List final : public QAbstractScrollArea {
    Q_OBJECT

public:
    using RendererFactory = std::function<ItemRenderer*(QWidget* parent)>;
    using ItemTest = std::function<bool(const QVariant& item)>;

    explicit List(QWidget* parent = nullptr);
    ~List() override;

    // Not owned; nullptr shows no rows.
    void setDataProvider(QAbstractItemModel* model);
    QAbstractItemModel* dataProvider() const { return m_model; }
    // Shows the given items through a model owned by the list.
    void setItems(const QVariantList& items);
    int count() const;
    QVariant itemAt(int index) const;

    // Replaces every row widget; nullptr uses DefaultItemRenderer.
    void setItemRendererFactory(RendererFactory factory);
    // Row height in pixels; 0 (the default) takes the first renderer's size hint.
    void setRowHeight(int pixels);
    int rowHeight() const;

    // The item field a DefaultItemRenderer shows.
    void setLabelField(const QString& field) { m_labelField = field; }
    QString labelField() const { return m_labelField; }
    // Which item stands for the busy placeholder row. The default: a map item or QObject item
    // whose "isLoading" is true.
    void setBusyItemTest(ItemTest test);
    bool isBusyItem(const QVariant& item) const;

    int selectedIndex() const { return m_selectedIndex; }
    QVariant selectedItem() const;
    // -1 clears the selection; an index out of range is taken as -1.
    void setSelectedIndex(int index);

    int verticalScrollPosition() const;
    void setVerticalScrollPosition(int position);
    int maxVerticalScrollPosition() const;
    int contentHeight() const;
    int viewportHeight() const;
    // Scrolled to the very end of content taller than the view; false while the content fits.
    bool isScrolledToEnd() const;
    // Scrolls as little as needed for the row to be fully visible; false for an index out of range.
    bool ensureIndexIsVisible(int index);
    bool isDragging() const { return m_dragging; }
    bool isGliding() const;
    // Stops a flick glide where it is.
    void stopScrolling();

    // Row widgets currently alive (shown or kept for reuse).
    QList<ItemRenderer*> renderers() const { return m_pool; }
    ItemRenderer* rendererAt(int index) const;
    // Index of the row at a point of the viewport, -1 below the last row.
    int indexAt(const QPoint& viewportPos) const;

    // Travel beyond which a press becomes a drag rather than a tap.
    void setDragThreshold(int pixels) { m_dragThreshold = pixels; }

signals:
    void itemTapped(int index, const QVariant& item);
    void emptyAreaTapped();
    void clicked();
    void selectedIndexChanged(int index);
    void verticalScrollPositionChanged(int position);

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void connectModel();
    void updateScrollRange();
    void layoutRows(bool rebind = false);
    void shiftRows(int first, int delta);
    void releaseAllRows();
    ItemRenderer* takeRenderer();
    void measureRowHeight();
    void press(const QPointF& pos, quint64 timestamp);
    void drag(const QPointF& pos, quint64 timestamp);
    void release(const QPointF& pos);
    void startGlide(double velocity);

    QPointer<QAbstractItemModel> m_model;
    ListModel* m_ownModel = nullptr;
    QList<QMetaObject::Connection> m_modelConnections;
    RendererFactory m_factory;
    ItemTest m_busyTest;
    QString m_labelField = QStringLiteral("label");
    int m_rowHeight = 0;
    int m_measuredRowHeight = 0;
    QList<ItemRenderer*> m_pool;
    QList<ItemRenderer*> m_free;
    QHash<int, ItemRenderer*> m_shown;
    int m_selectedIndex = -1;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_moved = false;
    int m_dragThreshold = 10;
    QPointF m_pressPos;
    QPointF m_lastPos;
    quint64 m_lastTime = 0;
    int m_pressScroll = 0;
    double m_velocity = 0.0;
    QVariantAnimation* m_glide;
};

} // namespace platform::ui
