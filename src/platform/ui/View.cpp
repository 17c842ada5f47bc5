#include "platform/ui/View.h"

#include "platform/ui/ActionBar.h"

#include <QVBoxLayout>

namespace platform::ui {

View::View(QWidget* parent)
    : QWidget(parent), m_actionBar(new ActionBar(this)), m_content(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_actionBar);
    layout->addWidget(m_content, 1);
}

View::~View() = default;

void View::setActionBarVisible(bool visible)
{
    m_actionBarVisible = visible;
    m_actionBar->setVisible(visible);
}

QString View::title() const
{
    return m_actionBar->title();
}

void View::setTitle(const QString& title)
{
    m_actionBar->setTitle(title);
}

void View::setData(const QVariant& data)
{
    m_data = data;
    emit dataChanged();
}

bool View::setCurrentState(const QString& name)
{
    if (!m_states.isEmpty() && !m_states.contains(name)) {
        qWarning("View: unknown view state %s", qPrintable(name));
        return false;
    }
    if (name == m_currentState) {
        return true;
    }
    const QString old = m_currentState;
    m_currentState = name;
    emit currentStateChange(old, name);
    return true;
}

void View::setActive(bool active)
{
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (active) {
        emit viewActivate();
    } else {
        emit viewDeactivate();
    }
}

} // namespace platform::ui
