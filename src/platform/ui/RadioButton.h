#pragma once

#include <QRadioButton>

#include <memory>

namespace platform::ui {

class RadioButtonSkin;

// The platform's radio button, dressed by a RadioButtonSkin (the standard one until a skin is
// set). Radio buttons with the same parent, or in one QButtonGroup, exclude each other. The
// whole button (icon and label) takes the tap, and it is at least MIN_HIT high.
class RadioButton : public QRadioButton {
    Q_OBJECT

public:
    static constexpr int MIN_HIT = 44;

    explicit RadioButton(QWidget* parent = nullptr);
    explicit RadioButton(const QString& text, QWidget* parent = nullptr);
    ~RadioButton() override;

    void setSkin(std::unique_ptr<RadioButtonSkin> skin);
    RadioButtonSkin& skin() const { return *m_skin; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    std::unique_ptr<RadioButtonSkin> m_skin;
};

} // namespace platform::ui
