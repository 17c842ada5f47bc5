#pragma once

#include "catalogue/RecordField.h"

#include <QList>
#include <QObject>

namespace catalogue {

// An observable ordered list of catalogue records, as a list reply's `output` holds them:
// every addition, removal or replacement sends collectionChange. Records are shared with
// whoever else holds them (rows, menus).
class OutputList final : public QObject {
    Q_OBJECT

public:
    OutputList() = default;
    explicit OutputList(QList<OutputPtr> records) : m_records(std::move(records)) {}
    Q_DISABLE_COPY_MOVE(OutputList)

    // A new list holding the given records in their order.
    static OutputListPtr fromArray(const QList<OutputPtr>& records);

    qsizetype length() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    // The record at the index, or none outside the list.
    OutputPtr getItemAt(qsizetype index) const;
    qsizetype getItemIndex(const OutputPtr& record) const { return m_records.indexOf(record); }
    const QList<OutputPtr>& source() const { return m_records; }

    void addItem(OutputPtr record);
    // Index clamped to 0..length.
    void addItemAt(OutputPtr record, qsizetype index);
    // The removed record, or none (and no change) outside the list.
    OutputPtr removeItemAt(qsizetype index);
    // The replaced record, or none (and no change) outside the list.
    OutputPtr setItemAt(OutputPtr record, qsizetype index);
    void removeAll();

signals:
    void collectionChange();

private:
    QList<OutputPtr> m_records;
};

} // namespace catalogue
