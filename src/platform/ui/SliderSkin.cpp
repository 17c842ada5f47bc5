#include "platform/ui/SliderSkin.h"

namespace platform::ui {

SliderSkin::~SliderSkin() = default;

} // namespace platform::ui
