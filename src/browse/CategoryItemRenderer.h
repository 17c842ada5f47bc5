#pragma once

#include "catalogue/RecordField.h"
#include "platform/ui/ItemRenderer.h"

#include <QMetaObject>

class QLabel;

namespace browse {

// The row of the category side menu: the record's icon and name over the row background, the
// highlighted background `selectedBg` shown exactly while the record is `selected`, and the
// arrow (`arrow`, or `arrowSelected` on the highlighted row).
class CategoryItemRenderer final : public platform::ui::ItemRenderer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryItemRenderer)

public:
    static constexpr int ROW_HEIGHT = 44;
    static constexpr int ICON_SIZE = 32;

    explicit CategoryItemRenderer(QWidget* parent = nullptr);
    ~CategoryItemRenderer() override;

    catalogue::OutputPtr record() const { return m_record; }
    QLabel* selectedBg() const { return m_selectedBg; }
    QLabel* arrow() const { return m_arrow; }
    QLabel* arrowSelected() const { return m_arrowSelected; }
    QLabel* iconImage() const { return m_iconImage; }
    QLabel* nameLabel() const { return m_nameLabel; }

    QSize sizeHint() const override { return QSize(240, ROW_HEIGHT); }

protected:
    void dataChanged() override;
    void selectedChanged() override {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelected();

    catalogue::OutputPtr m_record;
    QMetaObject::Connection m_recordConnection;
    QLabel* m_selectedBg;
    QLabel* m_iconImage;
    QLabel* m_nameLabel;
    QLabel* m_arrow;
    QLabel* m_arrowSelected;
};

} // namespace browse
