#pragma once

#include "platform/ui/ItemRenderer.h"

class QLabel;

namespace platform::ui {

class BusyIndicator;

// A plain text row: the item's label (a text item, or the labelField of a map or object item), or a
// busy indicator when the list counts the item as its busy placeholder.
class DefaultItemRenderer final : public ItemRenderer {
    Q_OBJECT

public:
    explicit DefaultItemRenderer(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    BusyIndicator* busyIndicator() const { return m_busy; }

    static QString labelOf(const QVariant& item, const QString& labelField);

    QSize sizeHint() const override { return QSize(200, 44); }

protected:
    void dataChanged() override;
    void selectedChanged() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_label;
    BusyIndicator* m_busy;
};

} // namespace platform::ui
