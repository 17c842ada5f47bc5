#pragma once

#include "player/Tutorial.h"
#include "player/TutorialHost.h"

#include <memory>

namespace testsupport {

// The screen's side of the player: its busy indicator and the next-tutorial previews.
class FakeHost final : public player::TutorialHost {
public:
    bool busy = false;
    int nextTutorials = 0;
    void setBusyIndicatorVisible(bool visible) override { busy = visible; }
    bool busyIndicatorVisible() const override { return busy; }
    void showNextTutorials() override { ++nextTutorials; }
};

// A player on `host` whose stage has the given base size, as the screen sets it up. Make the
// virtual clock before it: the player's timers run on that clock.
inline std::unique_ptr<player::Tutorial> makePlayer(FakeHost& host, double width, double height)
{
    auto tutorial = std::make_unique<player::Tutorial>();
    tutorial->setHost(&host);
    tutorial->rootBaseWidth = width;
    tutorial->rootBaseHeight = height;
    return tutorial;
}

} // namespace testsupport
