#include "platform/ui/ItemRenderer.h"

namespace platform::ui {

ItemRenderer::ItemRenderer(QWidget* parent) : QWidget(parent) {}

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
