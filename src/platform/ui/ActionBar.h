#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace platform::ui {

// The bar at the top of a view: navigation content at the left, the title (or a title content
// widget in its place) in the middle, action content at the right. The bar shows the widgets it is
// given and owns them (Qt children); replacing one deletes the old one.
class ActionBar final : public QWidget {
    Q_OBJECT

public:
    static constexpr int DEFAULT_HEIGHT = 48;

    explicit ActionBar(QWidget* parent = nullptr);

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

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void replace(QPointer<QWidget>& slot, QWidget* content, QWidget* holder);

    QWidget* m_navigationArea;
    QWidget* m_titleArea;
    QWidget* m_actionArea;
    QLabel* m_titleLabel;
    QPointer<QWidget> m_navigation;
    QPointer<QWidget> m_titleContent;
    QPointer<QWidget> m_action;
};

} // namespace platform::ui
