#pragma once

#include <QVariant>
#include <QWidget>

namespace platform::ui {

class List;

// Base of a List's row widgets. The list makes a screenful of them through its factory and
// recycles them as it scrolls: the same renderer is given one item after another, so a renderer
// keeps no state tied to an item beyond what dataChanged() sets up. Pointer presses that a
// renderer's children do not take go on to the list (taps, drags).
class ItemRenderer : public QWidget {
    Q_OBJECT

public:
    explicit ItemRenderer(QWidget* parent = nullptr);

    const QVariant& data() const { return m_data; }
    int itemIndex() const { return m_itemIndex; }
    bool isSelected() const { return m_selected; }
    List* owner() const { return m_owner; }

protected:
    // The item (or its index) changed; the default repaints.
    virtual void dataChanged() { update(); }
    virtual void selectedChanged() { update(); }
    void showEvent(QShowEvent* event) override;

private:
    friend class List;
    void assign(List* owner, int index, const QVariant& data);
    void setSelected(bool selected);

    QVariant m_data;
    int m_itemIndex = -1;
    bool m_selected = false;
    List* m_owner = nullptr;
};

} // namespace platform::ui
