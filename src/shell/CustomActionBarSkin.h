#pragma once

#include "platform/ui/ActionBarSkin.h"
#include "platform/ui/SkinPicture.h"
#include "shell/TitleDisplayComponent.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

namespace platform::ui {
class ActionBar;
}

namespace shell {

// The app's action bar: the picture CustomActionBarSkin_bg stretched over the whole bar (no
// border), the navigation group at the left, the action group at the right and between them
// either the title content or the title with its shadow (TitleDisplayComponent), centred on
// the bar when "titleAlign" is "center" as far as the groups leave room. Styles read from the
// bar: "paddingLeft", "paddingRight", "paddingTop", "paddingBottom", "titleAlign"; the title
// takes "color", "textShadowColor" and "textShadowAlpha". What the bar shows comes from the
// name of its state ("titleContent", "Navigation", "Action").
class CustomActionBarSkin final : public platform::ui::ActionBarSkin {
public:
    // What the arithmetic reads of the bar, in layout units.
    struct Metrics {
        int width = 0;
        int height = 0;
        int paddingLeft = 0;
        int paddingRight = 0;
        int paddingTop = 0;
        int paddingBottom = 0;
        // The title layout's own paddings.
        int titleLeft = 0;
        int titleRight = 0;
        bool showsNavigation = false;
        bool showsAction = false;
        bool showsTitleContent = false;
        QSize navigation;
        QSize action;
        QSize titleContent;
        // The title's own size (explicit, else measured).
        QSize title;
        QString titleAlign = QStringLiteral("center");
    };
    // Where each part goes; an empty optional is a part the layout leaves alone.
    struct Placement {
        QRect bgHolder;
        std::optional<QRect> navigationGroup;
        std::optional<QRect> actionGroup;
        // Shown only when set.
        std::optional<QRect> titleGroup;
        std::optional<QRect> titleDisplay;
    };

    static QSize measure(const Metrics& metrics);
    static Placement place(const Metrics& metrics);
    // "left" for a centred title (its field is placed centred instead), else titleAlign.
    static QString textAlignFor(const QString& titleAlign);

    static inline const QString BG_PICTURE = QStringLiteral("CustomActionBarSkin_bg");

    CustomActionBarSkin();
    ~CustomActionBarSkin() override;

    void setTitleLayoutPadding(std::optional<int> left, std::optional<int> right);
    TitleDisplayComponent* titleDisplay() const { return m_titleDisplay; }
    // The flags of the bar's state, as of the last layout.
    bool showsNavigation() const { return m_navigation; }
    bool showsAction() const { return m_action; }
    bool showsTitleContent() const { return m_titleContent; }

    void attach(platform::ui::ActionBar& bar) override;
    void detach(platform::ui::ActionBar& bar) override;
    void styleChanged(platform::ui::ActionBar& bar, const QByteArray& name) override;
    QSize sizeHint(const platform::ui::ActionBar& bar) const override;
    void layout(platform::ui::ActionBar& bar) override;
    void paint(QPainter& painter, const platform::ui::ActionBar& bar) override;

private:
    Metrics metricsOf(const platform::ui::ActionBar& bar) const;
    void readState(const platform::ui::ActionBar& bar);
    void applyTextAlign(const platform::ui::ActionBar& bar);

    platform::ui::SkinPicture m_bg;
    QPointer<TitleDisplayComponent> m_titleDisplay;
    std::optional<int> m_titleLeft;
    std::optional<int> m_titleRight;
    bool m_navigation = false;
    bool m_action = false;
    bool m_titleContent = false;
};

} // namespace shell
