#include "platform/ui/ActionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace platform::ui {

namespace {

QWidget* makeArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return area;
}

} // namespace

ActionBar::ActionBar(QWidget* parent)
    : QWidget(parent), m_navigationArea(makeArea(this)), m_titleArea(makeArea(this)),
      m_actionArea(makeArea(this)), m_titleLabel(new QLabel(m_titleArea))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(m_navigationArea);
    layout->addWidget(m_titleArea, 1);
    layout->addWidget(m_actionArea);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_titleLabel->setPalette(palette);
    m_titleArea->layout()->addWidget(m_titleLabel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ActionBar::title() const
{
    return m_titleLabel->text();
}

void ActionBar::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void ActionBar::replace(QPointer<QWidget>& slot, QWidget* content, QWidget* holder)
{
    if (slot == content) {
        return;
    }
    delete slot.data();
    slot = content;
    if (content) {
        holder->layout()->addWidget(content); // reparents into the holder
        content->show();
    }
}

void ActionBar::setNavigationContent(QWidget* content)
{
    replace(m_navigation, content, m_navigationArea);
}

void ActionBar::setTitleContent(QWidget* content)
{
    replace(m_titleContent, content, m_titleArea);
    m_titleLabel->setVisible(m_titleContent.isNull());
}

void ActionBar::setActionContent(QWidget* content)
{
    replace(m_action, content, m_actionArea);
}

QSize ActionBar::sizeHint() const
{
    return QSize(QWidget::sizeHint().width(), DEFAULT_HEIGHT);
}

void ActionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(45, 55, 70));
}

} // namespace platform::ui
