#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace platform::ui {

class ActionBarSkin;

// The bar at the top of a view: navigation content at the left, the title (or a title content
// widget in its place) in the middle, action content at the right. Each content sits in a group
// of its own (a widget with a horizontal layout). The bar owns the contents it is given (Qt
// children); replacing one deletes the old one. Without a skin it lays the groups out in a row on
// a plain background. A new bar wears the app's default skin when one is set.
//
// The bar's state names what it shows, as the framework's skins read it: "title" or
// "titleContent", followed by "WithAction", "WithNavigation" or "WithActionAndNavigation".
class ActionBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int DEFAULT_HEIGHT = 48;
    using SkinFactory = std::function<std::unique_ptr<ActionBarSkin>()>;

    // The skin every bar made later wears (none: the plain look).
    static void setDefaultSkinFactory(SkinFactory factory);

    explicit ActionBar(QWidget* parent = nullptr);
    ~ActionBar() override;

    QString title() const;
    void setTitle(const QString& title);
    QLabel* titleLabel() const { return m_titleLabel; }

    QWidget* navigationContent() const { return m_navigation; }
    void setNavigationContent(QWidget* content);
    QWidget* titleContent() const { return m_titleContent; }
    // A widget shown in place of the title text; nullptr shows the title again.
    void setTitleContent(QWidget* content);
    QWidget* actionContent() const { return m_action; }
    void setActionContent(QWidget* content);

    bool showsNavigation() const { return !m_navigation.isNull(); }
    bool showsTitleContent() const { return !m_titleContent.isNull(); }
    bool showsAction() const { return !m_action.isNull(); }
    QString currentState() const;

    QWidget* navigationGroup() const { return m_navigationGroup; }
    QWidget* titleGroup() const { return m_titleGroup; }
    QWidget* actionGroup() const { return m_actionGroup; }

    // nullptr goes back to the plain look.
    void setSkin(std::unique_ptr<ActionBarSkin> skin);
    ActionBarSkin* skin() const { return m_skin.get(); }

    QSize sizeHint() const override;

signals:
    void contentChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void replace(QPointer<QWidget>& slot, QWidget* content, QWidget* group);
    void relayout();

    QWidget* m_navigationGroup;
    QWidget* m_titleGroup;
    QWidget* m_actionGroup;
    QLabel* m_titleLabel;
    QPointer<QWidget> m_navigation;
    QPointer<QWidget> m_titleContent;
    QPointer<QWidget> m_action;
    std::unique_ptr<ActionBarSkin> m_skin;
};

} // namespace platform::ui
