#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace platform::ui {

class View;

// A stack of views, the top one shown and active. Pushing deactivates the view on top, puts the
// new one (with its data object) into the view area and activates it once the slide transition
// has ended; popping hands a returned object to the view below before that view is added back and
// activated. Views below the top stay alive but hidden; a popped view is deleted. Transitions
// can be switched off (tests), in which case every step happens inside the call.
class ViewNavigator final : public QWidget {
    Q_OBJECT

public:
    using ViewFactory = std::function<View*()>;

    explicit ViewNavigator(QWidget* parent = nullptr);
    ~ViewNavigator() override;

    // Takes ownership of the view.
    void pushView(View* view, const QVariant& data = {});
    void pushView(const ViewFactory& factory, const QVariant& data = {});
    // Pops the active view; the view below receives its createReturnObject(). No-op on the first
    // view.
    void popView();
    // Pops the active view handing the given object to the view below.
    void popView(const QVariant& returnedObject);
    void popToFirstView();

    View* activeView() const;
    View* firstView() const;
    int length() const { return static_cast<int>(m_views.size()); }
    QList<View*> views() const;

    // The object handed back by the view popped last; empty after a push.
    const QVariant& poppedViewReturnedObject() const { return m_returnedObject; }

    bool transitionsEnabled() const { return m_transitionsEnabled; }
    void setTransitionsEnabled(bool enabled) { m_transitionsEnabled = enabled; }
    int transitionDuration() const { return m_transitionDuration; }
    void setTransitionDuration(int milliseconds) { m_transitionDuration = milliseconds; }
    bool isTransitionPlaying() const;
    // Completes a running transition at once.
    void endTransition();

signals:
    void viewChanged(platform::ui::View* activeView);
    void transitionEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pop(const QVariant& returnedObject, bool explicitObject);
    void showTop(View* incoming, View* outgoing, bool forward, bool destroyOutgoing);
    void completeTransition();

    QList<QPointer<View>> m_views;
    QVariant m_returnedObject;
    bool m_transitionsEnabled = true;
    int m_transitionDuration = 250;
    QVariantAnimation* m_transition = nullptr;
    QPointer<View> m_incoming;
    QPointer<View> m_outgoing;
    bool m_destroyOutgoing = false;
    bool m_forwardSlide = true;
};

} // namespace platform::ui
