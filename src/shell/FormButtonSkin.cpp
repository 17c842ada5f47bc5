/*
 * Dresses a button in one picture that replaces the standard fill, with the label colour set
 * separately for each of the four states.
 */
#include "shell/FormButtonSkin.h"

#include "shell/Palette.h"
#include "shell/SkinPictures.h"

namespace shell {

FormButtonSkin::FormButtonSkin()
{
    setPictures(SkinPictures::picture(UP_PICTURE));
    setDrawsStandardFill(false);
    setFixedWidth(WIDTH);
    for (State state : {State::Up, State::Down, State::UpAndSelected, State::DownAndSelected}) {
        setLabelColor(state, Palette::paper);
    }
}

} // namespace shell
