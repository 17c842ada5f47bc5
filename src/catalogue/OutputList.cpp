/*
 * Changes the list first and sends collectionChange afterwards, so a receiver that reads the list
 * finds the new content.
 */
#include "catalogue/OutputList.h"

namespace catalogue {

OutputListPtr OutputList::fromArray(const QList<OutputPtr>& records)
{
    return std::make_shared<OutputList>(records);
}

OutputPtr OutputList::getItemAt(qsizetype index) const
{
    if (index < 0 || index >= m_records.size()) {
        return nullptr;
    }
    return m_records.at(index);
}

void OutputList::addItem(OutputPtr record)
{
    m_records.append(std::move(record));
    emit collectionChange();
}

void OutputList::addItemAt(OutputPtr record, qsizetype index)
{
    // With three records, index -1 inserts at 0 and index 9 inserts at 3, which is the end.
    m_records.insert(std::clamp<qsizetype>(index, 0, m_records.size()), std::move(record));
    emit collectionChange();
}

OutputPtr OutputList::removeItemAt(qsizetype index)
{
    if (index < 0 || index >= m_records.size()) {
        return nullptr;
    }
    OutputPtr removed = m_records.takeAt(index);
    emit collectionChange();
    return removed;
}

OutputPtr OutputList::setItemAt(OutputPtr record, qsizetype index)
{
    if (index < 0 || index >= m_records.size()) {
        return nullptr;
    }
    // The signal goes out even if the new record is the one already held, as the two are not
    // compared.
    OutputPtr replaced = std::exchange(m_records[index], std::move(record));
    emit collectionChange();
    return replaced;
}

void OutputList::removeAll()
{
    // Clearing an empty list changes nothing, so it stays silent.
    if (m_records.isEmpty()) {
        return;
    }
    m_records.clear();
    emit collectionChange();
}

} // namespace catalogue
