#include "platform/ui/TapGroup.h"

#include "platform/ui/PressFeedback.h"

namespace platform::ui {

TapGroup::TapGroup(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    PressFeedback::attach(this);
}

void TapGroup::passPointerThrough(QWidget* child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TapGroup::paintEvent(QPaintEvent*) {}

} // namespace platform::ui
