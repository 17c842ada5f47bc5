#pragma once

#include <QPushButton>

#include <memory>

namespace platform::ui {

class ButtonSkin;

// The platform's push button, dressed by a ButtonSkin (the standard one until a skin is set).
// Its hit area is at least MIN_HIT × MIN_HIT, so a finger can tap it; the skin draws in the
// chrome rectangle, its own size centred in the button, which may be smaller. A checkable
// button is "selected" while checked.
class Button : public QPushButton {
    Q_OBJECT

public:
    static constexpr int MIN_HIT = 44;

    explicit Button(QWidget* parent = nullptr);
    explicit Button(const QString& text, QWidget* parent = nullptr);
    ~Button() override;

    // nullptr goes back to the standard skin.
    void setSkin(std::unique_ptr<ButtonSkin> skin);
    ButtonSkin& skin() const { return *m_skin; }

    // Where the skin draws: the whole button, or the skin's fixed size centred in it.
    QRect chromeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<ButtonSkin> m_skin;
};

} // namespace platform::ui
