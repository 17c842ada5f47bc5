#include "platform/ui/ViewNavigator.h"

#include "platform/ui/View.h"

#include <QResizeEvent>
#include <QVariantAnimation>

#include <cmath>

namespace platform::ui {

ViewNavigator::ViewNavigator(QWidget* parent) : QWidget(parent) {}

ViewNavigator::~ViewNavigator()
{
    // The views die with the widget base, after the stack itself.
    for (View* view : findChildren<View*>(QString(), Qt::FindDirectChildrenOnly)) {
        disconnect(view, nullptr, this, nullptr);
    }
    if (m_transition) {
        m_transition->disconnect(this);
        m_transition->stop();
    }
}

View* ViewNavigator::activeView() const
{
    return m_views.isEmpty() ? nullptr : m_views.last().data();
}

View* ViewNavigator::firstView() const
{
    return m_views.isEmpty() ? nullptr : m_views.first().data();
}

QList<View*> ViewNavigator::views() const
{
    QList<View*> result;
    for (const auto& view : m_views) {
        if (view) {
            result.append(view);
        }
    }
    return result;
}

bool ViewNavigator::isTransitionPlaying() const
{
    return m_transition && m_transition->state() == QAbstractAnimation::Running;
}

void ViewNavigator::endTransition()
{
    if (isTransitionPlaying()) {
        m_transition->stop();
        completeTransition();
    }
}

void ViewNavigator::pushView(const ViewFactory& factory, const QVariant& data)
{
    if (!factory) {
        return;
    }
    pushView(factory(), data);
}

void ViewNavigator::pushView(View* view, const QVariant& data)
{
    if (!view || m_views.contains(view)) {
        return;
    }
    endTransition();
    View* outgoing = activeView();
    view->setParent(this);
    view->hide();
    view->setNavigator(this);
    view->setData(data);
    connect(view, &QObject::destroyed, this, [this](QObject* gone) {
        // A view deleted from outside leaves the stack; the one below it is not shown by that.
        m_views.removeIf([gone](const QPointer<View>& v) {
            return v.isNull() || static_cast<QObject*>(v.data()) == gone;
        });
    });
    m_returnedObject = QVariant();
    if (outgoing) {
        outgoing->setActive(false);
        emit outgoing->removing();
    }
    m_views.append(view);
    showTop(view, outgoing, true, false);
}

void ViewNavigator::popView()
{
    pop(QVariant(), false);
}

void ViewNavigator::popView(const QVariant& returnedObject)
{
    pop(returnedObject, true);
}

void ViewNavigator::popToFirstView()
{
    endTransition();
    while (m_views.size() > 2) {
        // The views between the top and the first one leave without being shown again.
        QPointer<View> middle = m_views.takeAt(m_views.size() - 2);
        if (middle) {
            disconnect(middle, nullptr, this, nullptr);
            middle->setNavigator(nullptr);
            middle->deleteLater();
        }
    }
    popView();
}

void ViewNavigator::pop(const QVariant& returnedObject, bool explicitObject)
{
    endTransition();
    if (m_views.size() < 2) {
        return;
    }
    View* outgoing = m_views.last();
    outgoing->setActive(false);
    emit outgoing->removing();
    m_returnedObject = explicitObject ? returnedObject : outgoing->createReturnObject();
    m_views.removeLast();
    View* incoming = activeView();
    showTop(incoming, outgoing, false, true);
}

void ViewNavigator::showTop(View* incoming, View* outgoing, bool forward, bool destroyOutgoing)
{
    m_incoming = incoming;
    m_outgoing = outgoing;
    m_destroyOutgoing = destroyOutgoing;
    const int w = width();
    incoming->setGeometry(rect());
    const bool animate =
        m_transitionsEnabled && outgoing && m_transitionDuration > 0 && w > 0 && isVisible();
    if (animate) {
        incoming->move(forward ? w : -w, 0);
    }
    incoming->show();
    incoming->raise();
    emit incoming->addedToNavigator();
    emit incoming->addedToStage();
    if (!animate) {
        completeTransition();
        return;
    }
    if (!m_transition) {
        m_transition = new QVariantAnimation(this);
        m_transition->setStartValue(0.0);
        m_transition->setEndValue(1.0);
        m_transition->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            if (!m_incoming) {
                return;
            }
            const qreal p = v.toReal();
            const int w = width();
            const int sign = m_forwardSlide ? 1 : -1;
            m_incoming->move(static_cast<int>(std::lround(sign * w * (1.0 - p))), 0);
            if (m_outgoing) {
                m_outgoing->move(static_cast<int>(std::lround(-sign * w * p)), 0);
            }
        });
        connect(m_transition, &QAbstractAnimation::finished, this,
                &ViewNavigator::completeTransition);
    }
    m_forwardSlide = forward;
    m_transition->setDuration(m_transitionDuration);
    m_transition->start();
}

void ViewNavigator::completeTransition()
{
    QPointer<View> incoming = m_incoming;
    QPointer<View> outgoing = m_outgoing;
    m_incoming = nullptr;
    m_outgoing = nullptr;
    if (outgoing) {
        outgoing->hide();
        outgoing->move(0, 0);
        if (m_destroyOutgoing) {
            disconnect(outgoing, nullptr, this, nullptr);
            outgoing->setNavigator(nullptr);
            outgoing->deleteLater();
        }
    }
    if (incoming) {
        incoming->move(0, 0);
        incoming->setActive(true);
        // A handler of the activation may already have moved on to another view.
        if (incoming != activeView() || isTransitionPlaying()) {
            return;
        }
        emit viewChanged(incoming);
    }
    emit transitionEnd();
}

void ViewNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (const auto& view : m_views) {
        if (view) {
            view->resize(size());
        }
    }
}

} // namespace platform::ui
