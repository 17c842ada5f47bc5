/*
 * Shows navigation, title and action content in a row, and hands layout, size and painting to a
 * skin when one is set. Changes to the title, the contents, the skin or a group's layout go
 * through relayout(), which calls the skin or else invalidates the row layout. The row layout is
 * disabled while a skin is worn, so that only one of the two places the groups.
 */
#include "platform/ui/ActionBar.h"

#include "platform/ui/ActionBarSkin.h"

#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace platform::ui {

namespace {

// Held in a function so that it is built on first use, whatever the order in which static objects
// of other files are made.
ActionBar::SkinFactory& defaultSkinFactory()
{
    static ActionBar::SkinFactory factory;
    return factory;
}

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
    // Titles with angle brackets show as typed instead of being read as rich text.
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
    // A content that shows, hides or resizes a child asks its group for a new layout.
    for (QWidget* group : {m_navigationGroup, m_titleGroup, m_actionGroup}) {
        group->installEventFilter(this);
    }
    // Comes last, because setSkin() uses the layout, groups and label built above.
    if (defaultSkinFactory()) {
        setSkin(defaultSkinFactory()());
    }
}

ActionBar::~ActionBar()
{
    // Detached while the groups and the label still exist; as child widgets they go later, in the
    // QWidget destructor.
    if (m_skin) {
        m_skin->detach(*this);
    }
}

void ActionBar::setDefaultSkinFactory(SkinFactory factory)
{
    defaultSkinFactory() = std::move(factory);
}

QString ActionBar::currentState() const
{
    QString state = showsTitleContent() ? QStringLiteral("titleContent") : QStringLiteral("title");
    if (showsAction() && showsNavigation()) {
        state += QStringLiteral("WithActionAndNavigation");
    } else if (showsAction()) {
        state += QStringLiteral("WithAction");
    } else if (showsNavigation()) {
        state += QStringLiteral("WithNavigation");
    }
    return state;
}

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
    updateGeometry();
    relayout();
}

void ActionBar::replace(QPointer<QWidget>& slot, QWidget* content, QWidget* group)
{
    // Setting the widget already held must stop here, or the delete below would destroy the very
    // content being set.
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
    m_titleLabel->setVisible(!showsTitleContent() && !m_skin);
    updateGeometry();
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
    if (m_skin) {
        m_skin->detach(*this);
    }
    m_skin = std::move(skin);
    layout()->setEnabled(!m_skin);
    // The label is hidden under a skin even without title content, but it still holds the text
    // that title() returns.
    m_titleLabel->setVisible(!showsTitleContent() && !m_skin);
    if (m_skin) {
        m_skin->attach(*this);
    }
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
    // The vertical size policy is fixed, so a parent layout keeps the bar at this height whatever
    // its contents ask for.
    return QSize(QWidget::sizeHint().width(), DEFAULT_HEIGHT);
}

bool ActionBar::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The skin gets the name of the property that was set, then the size is asked for again, since
    // the skin's hint may depend on it.
    if (m_skin && event->type() == QEvent::DynamicPropertyChange) {
        m_skin->styleChanged(*this,
                             static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName());
        updateGeometry();
        relayout();
    }
    return handled;
}

bool ActionBar::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class lets it go on to the group, whose own layout
    // still handles it.
    if (m_skin && event->type() == QEvent::LayoutRequest &&
        (watched == m_navigationGroup || watched == m_titleGroup || watched == m_actionGroup)) {
        updateGeometry();
        relayout();
    }
    return QWidget::eventFilter(watched, event);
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
