#pragma once

#include <QAbstractListModel>
#include <QVariantList>

namespace platform::ui {

// An ordered collection of items (any QVariant: maps, QObject pointers, texts) that a List shows.
// Changes are reported through the model signals, so a list keeps its scroll position while rows
// are appended or removed.
class ListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The role under which a List reads an item from any model.
    static constexpr int ItemRole = Qt::UserRole + 1;

    explicit ListModel(QObject* parent = nullptr);
    explicit ListModel(const QVariantList& items, QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_items.size()); }
    QVariant at(int index) const;
    const QVariantList& items() const { return m_items; }

    void append(const QVariant& item);
    void append(const QVariantList& items);
    void insert(int index, const QVariant& item);
    void set(int index, const QVariant& item);
    // Returns the removed item (invalid for an index out of range).
    QVariant removeAt(int index);
    void setItems(const QVariantList& items);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = ItemRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QVariantList m_items;
};

} // namespace platform::ui
