#include "platform/ui/ActionBar.h"

#include "platform/ui/ActionBarSkin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace platform::ui {

namespace {

QWidget* makeGroup(QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return group;
}

} // namespace

ActionBar::ActionBar(QWidget* parent)
    : QWidget(parent), m_navigationGroup(makeGroup(this)), m_titleGroup(makeGroup(this)),
      m_actionGroup(makeGroup(this)), m_titleLabel(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(6);
    layout->addWidget(m_navigationGroup);
    layout->addWidget(m_titleGroup, 1);
    layout->addWidget(m_titleLabel, 1);
    layout->addWidget(m_actionGroup);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_titleLabel->setPalette(palette);
    m_titleGroup->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ActionBar::~ActionBar() = default;

QString ActionBar::title() const
{
    return m_titleLabel->text();
}

void ActionBar::setTitle(const QString& title)
{
    if (title == m_titleLabel->text()) {
        return;
    }
    m_titleLabel->setText(title);
    relayout();
}

void ActionBar::replace(QPointer<QWidget>& slot, QWidget* content, QWidget* group)
{
    if (slot == content) {
        return;
    }
    delete slot.data();
    slot = content;
    if (content) {
        group->layout()->addWidget(content); // reparents into the group
        content->show();
    }
    m_titleGroup->setVisible(showsTitleContent());
    m_titleLabel->setVisible(!showsTitleContent());
    relayout();
    emit contentChanged();
}

void ActionBar::setNavigationContent(QWidget* content)
{
    replace(m_navigation, content, m_navigationGroup);
}

void ActionBar::setTitleContent(QWidget* content)
{
    replace(m_titleContent, content, m_titleGroup);
}

void ActionBar::setActionContent(QWidget* content)
{
    replace(m_action, content, m_actionGroup);
}

void ActionBar::setSkin(std::unique_ptr<ActionBarSkin> skin)
{
    m_skin = std::move(skin);
    layout()->setEnabled(!m_skin);
    updateGeometry();
    relayout();
    update();
}

void ActionBar::relayout()
{
    if (m_skin) {
        m_skin->layout(*this);
    } else {
        layout()->invalidate();
    }
}

QSize ActionBar::sizeHint() const
{
    if (m_skin) {
        return m_skin->sizeHint(*this);
    }
    return QSize(QWidget::sizeHint().width(), DEFAULT_HEIGHT);
}

void ActionBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_skin) {
        m_skin->layout(*this);
    }
}

void ActionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_skin) {
        m_skin->paint(p, *this);
        return;
    }
    p.fillRect(rect(), QColor(45, 55, 70));
}

} // namespace platform::ui
