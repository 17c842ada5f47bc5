#include "platform/ui/ItemRenderer.h"

namespace platform::ui {

ItemRenderer::ItemRenderer(QWidget* parent) : QWidget(parent) {}

void ItemRenderer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A row made while its hidden list was being measured for a grab was born with the list's
    // updates held, and Qt releases only the list's: without this the row would never paint.
    if (!updatesEnabled() && parentWidget() && parentWidget()->updatesEnabled()) {
        setUpdatesEnabled(true);
    }
}

void ItemRenderer::assign(List* owner, int index, const QVariant& data)
{
    m_owner = owner;
    m_itemIndex = index;
    m_data = data;
    dataChanged();
}

void ItemRenderer::setSelected(bool selected)
{
    if (selected == m_selected) {
        return;
    }
    m_selected = selected;
    selectedChanged();
}

} // namespace platform::ui
