/*
 * Keeps a flat list of variants and announces each change through the QAbstractItemModel protocol,
 * so attached views can follow it. Adding and removing rows sends precise row signals, while
 * setItems() and clear() reset the model and make views start over.
 */
#include "platform/ui/ListModel.h"

#include <algorithm>

namespace platform::ui {

ListModel::ListModel(QObject* parent) : QAbstractListModel(parent) {}

ListModel::ListModel(const QVariantList& items, QObject* parent)
    : QAbstractListModel(parent), m_items(items)
{
}

QVariant ListModel::at(int index) const
{
    return index >= 0 && index < count() ? m_items.at(index) : QVariant();
}

void ListModel::append(const QVariant& item)
{
    insert(count(), item);
}

void ListModel::append(const QVariantList& items)
{
    // An empty list would announce a last row before the first, which is not a valid range.
    if (items.isEmpty()) {
        return;
    }
    beginInsertRows({}, count(), count() + static_cast<int>(items.size()) - 1);
    m_items.append(items);
    endInsertRows();
}

void ListModel::insert(int index, const QVariant& item)
{
    // Out-of-range positions go to the nearest end: -3 inserts at the front, and anything beyond
    // count() appends.
    index = std::clamp(index, 0, count());
    beginInsertRows({}, index, index);
    m_items.insert(index, item);
    endInsertRows();
}

void ListModel::set(int index, const QVariant& item)
{
    if (index < 0 || index >= count()) {
        return;
    }
    m_items[index] = item;
    const QModelIndex changed = this->index(index);
    emit dataChanged(changed, changed);
}

QVariant ListModel::removeAt(int index)
{
    if (index < 0 || index >= count()) {
        return {};
    }
    beginRemoveRows({}, index, index);
    QVariant removed = m_items.takeAt(index);
    endRemoveRows();
    return removed;
}

void ListModel::setItems(const QVariantList& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

void ListModel::clear()
{
    setItems({});
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    // Items have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) {
        return {};
    }
    // Both roles return the whole item, so ordinary Qt views can show text items too.
    if (role == ItemRole || role == Qt::DisplayRole) {
        return m_items.at(index.row());
    }
    return {};
}

QHash<int, QByteArray> ListModel::roleNames() const
{
    return {{ItemRole, "item"}, {Qt::DisplayRole, "display"}};
}

} // namespace platform::ui
