/*
 * Fixes both width and height and keeps the standard fill beneath the picture.
 */
#include "shell/OptionButtonSkin.h"

#include "shell/SkinPictures.h"

namespace shell {

OptionButtonSkin::OptionButtonSkin()
{
    setPictures(SkinPictures::picture(UP_PICTURE));
    setDrawsStandardFill(true);
    setFixedWidth(WIDTH);
    setFixedHeight(HEIGHT);
}

} // namespace shell
