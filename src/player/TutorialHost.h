#pragma once

namespace player {

// What the player needs of the screen that holds it: the screen's busy indicator, whose
// visibility the player switches, and the next-tutorial previews shown at the end of playback.
class TutorialHost {
public:
    virtual ~TutorialHost() = default;

    virtual void setBusyIndicatorVisible(bool visible) = 0;
    virtual bool busyIndicatorVisible() const = 0;
    virtual void showNextTutorials() = 0;
};

} // namespace player
