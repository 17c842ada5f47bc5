#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

namespace platform::ui {

class ActionBar;
class ViewNavigator;

// One screen of a ViewNavigator: an action bar above a content area, the data object it was
// pushed with, and named view states. The navigator tells the view when it is added to its view
// area, put on the display, activated and deactivated. Subclasses put their children into
// content() and hand a result back on pop through createReturnObject().
class View : public QWidget {
    Q_OBJECT

public:
    explicit View(QWidget* parent = nullptr);
    ~View() override;

    ActionBar* actionBar() const { return m_actionBar; }
    QWidget* content() const { return m_content; }
    bool actionBarVisible() const { return m_actionBarVisible; }
    void setActionBarVisible(bool visible);

    QString title() const;
    void setTitle(const QString& title);

    // The object the view was pushed with.
    const QVariant& data() const { return m_data; }
    void setData(const QVariant& data);

    ViewNavigator* navigator() const { return m_navigator; }
    // The navigator's active view, and not covered.
    bool isActive() const { return m_active; }

    // Named states: when a list of states is set, only those names are accepted.
    QStringList states() const { return m_states; }
    void setStates(const QStringList& states) { m_states = states; }
    QString currentState() const { return m_currentState; }
    // Returns false (and changes nothing) for a name outside the declared states.
    bool setCurrentState(const QString& name);

    // The object handed to the view below when this view is popped without an explicit one.
    virtual QVariant createReturnObject() { return {}; }

signals:
    // Each time the navigator puts the view into its view area (pushed, or uncovered by a pop);
    // the navigator's poppedViewReturnedObject() is set by then.
    void addedToNavigator();
    // Each time the view is put on the display (after addedToNavigator).
    void addedToStage();
    void viewActivate();
    void viewDeactivate();
    // The view is leaving the navigator's view area (covered or popped).
    void removing();
    void currentStateChange(const QString& oldState, const QString& newState);
    void dataChanged();

private:
    friend class ViewNavigator;
    void setNavigator(ViewNavigator* navigator) { m_navigator = navigator; }
    void setActive(bool active);

    ActionBar* m_actionBar;
    QWidget* m_content;
    bool m_actionBarVisible = true;
    QVariant m_data;
    ViewNavigator* m_navigator = nullptr;
    bool m_active = false;
    QStringList m_states;
    QString m_currentState;
};

} // namespace platform::ui
