/*
 * Dresses an action button in one picture at a fixed height of 44, with no standard fill.
 */
#include "shell/CustomActionButtonSkin.h"

#include "shell/Palette.h"
#include "shell/SkinPictures.h"

namespace shell {

CustomActionButtonSkin::CustomActionButtonSkin()
{
    setPictures(SkinPictures::picture(UP_PICTURE));
    setDrawsStandardFill(false);
    setFixedHeight(44);
    // State::Disabled is not listed, so its label colour is left to the base skin.
    for (State state : {State::Up, State::Down, State::UpAndSelected, State::DownAndSelected}) {
        setLabelColor(state, Palette::paper);
    }
}

} // namespace shell
