#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::ui {

class Button;
class ButtonBarSkin;

// A row of selectable buttons, one per label, at most one selected: a tap selects its button
// and reports its index (also when that button was selected already). The buttons come from
// the bar's producers: one for the first button, one for the middle ones, one for the last
// (a single button is the first). The skin sets the producers the bar lacks and lays the row
// out; the standard skin is used until another is set. The buttons take the bar's font.
class ButtonBar final : public QWidget {
    Q_OBJECT

public:
    using ButtonProducer = std::function<Button*(QWidget* parent)>;

    explicit ButtonBar(QWidget* parent = nullptr);
    ~ButtonBar() override;

    void setLabels(const QStringList& labels);
    QStringList labels() const { return m_labels; }
    QList<Button*> buttons() const { return m_buttons; }

    // -1: none. Setting it from code reports nothing.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    ButtonProducer firstButton;
    ButtonProducer middleButton;
    ButtonProducer lastButton;

    // nullptr goes back to the standard skin. The buttons are made again.
    void setSkin(std::unique_ptr<ButtonBarSkin> skin);
    ButtonBarSkin& skin() const { return *m_skin; }

    QSize sizeHint() const override;

signals:
    void clicked(int index);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buttonTapped(int index);

    QStringList m_labels;
    QList<Button*> m_buttons;
    int m_selectedIndex = -1;
    std::unique_ptr<ButtonBarSkin> m_skin;
};

} // namespace platform::ui
