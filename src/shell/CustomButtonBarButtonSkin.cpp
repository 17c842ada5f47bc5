/*
 * Maps the states of a button bar's button to two pictures, so that a selected button looks the
 * same whether it is pressed or not.
 */
#include "shell/CustomButtonBarButtonSkin.h"

#include "shell/Palette.h"
#include "shell/SkinPictures.h"

namespace shell {

CustomButtonBarButtonSkin::CustomButtonBarButtonSkin()
{
    const platform::ui::SkinPicture up = SkinPictures::picture(UP_PICTURE);
    const platform::ui::SkinPicture down = SkinPictures::picture(DOWN_PICTURE);
    setPicture(State::Up, up);
    // A disabled button looks released; it gets no label colour of its own below.
    setPicture(State::Disabled, up);
    setPicture(State::Down, down);
    setPicture(State::UpAndSelected, down);
    setPicture(State::DownAndSelected, down);
    setDrawsStandardFill(false);
    setLabelColor(State::Up, Palette::primary);
    for (State state : {State::Down, State::UpAndSelected, State::DownAndSelected}) {
        setLabelColor(state, Palette::ink);
    }
}

} // namespace shell
