/*
 * Turns a list of labels into a row of checkable buttons and keeps at most one of them checked.
 * New labels or a new skin throw the buttons away and build them again, then the skin lays them
 * out; m_selectedIndex outlives the rebuild and is applied to the new buttons.
 */
#include "platform/ui/ButtonBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/ButtonBarSkin.h"

#include <QEvent>

namespace platform::ui {

ButtonBar::ButtonBar(QWidget* parent) : QWidget(parent), m_skin(std::make_unique<ButtonBarSkin>())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ButtonBar::~ButtonBar() = default;

void ButtonBar::setLabels(const QStringList& labels)
{
    m_labels = labels;
    // Going from three labels to two drops a selection of index 2, while 0 or 1 is kept.
    if (m_selectedIndex >= labels.size()) {
        m_selectedIndex = -1;
    }
    rebuild();
}

void ButtonBar::setSelectedIndex(int index)
{
    // The range is that of the built buttons, so an index set before there are labels ends as -1.
    m_selectedIndex = (index >= 0 && index < m_buttons.size()) ? index : -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(i == m_selectedIndex);
    }
}

void ButtonBar::setSkin(std::unique_ptr<ButtonBarSkin> skin)
{
    m_skin = skin ? std::move(skin) : std::make_unique<ButtonBarSkin>();
    // Attaching comes before the rebuild because the rebuild reads the producers a skin may set
    // here.
    m_skin->attach(*this);
    rebuild();
}

QSize ButtonBar::sizeHint() const
{
    return m_skin->measure(*this);
}

void ButtonBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        for (Button* button : m_buttons) {
            button->setFont(font());
        }
        updateGeometry();
    }
}

void ButtonBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_skin->layout(*this);
}

void ButtonBar::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    const int count = int(m_labels.size());
    for (int i = 0; i < count; ++i) {
        // Two labels use the first and last producers and no middle one.
        const ButtonProducer& producer =
            i == 0 ? firstButton : (i == count - 1 ? lastButton : middleButton);
        Button* button = producer ? producer(this) : new Button(this);
        button->setParent(this);
        // The bar's face, also where a style would give buttons one of their own.
        button->setFont(font());
        button->setText(m_labels[i]);
        button->setCheckable(true);
        button->setChecked(i == m_selectedIndex);
        connect(button, &QAbstractButton::clicked, this, [this, i] { buttonTapped(i); });
        button->show();
        m_buttons.append(button);
    }
    updateGeometry();
    m_skin->layout(*this);
}

void ButtonBar::buttonTapped(int index)
{
    // A checkable button toggles itself before clicked arrives, so a tap on the selected one has
    // just unchecked it; this checks it again.
    setSelectedIndex(index);
    emit clicked(index);
}

} // namespace platform::ui
