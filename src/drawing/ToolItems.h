#pragma once

#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"

#include <cstdint>
#include <optional>

namespace drawing {

// The items of one tool use, the entry of the recording's item lists that belongs to one
// TypeTool. `points` holds every item's time and position, in order: the timeline and every
// tool but the balloon read it. `states` is set when the list holds balloon states: then it
// runs parallel to `points`, and an item that is no state (its align is empty) stands in it
// as a TypeBalloon that only carries that time and position, which the balloon passes over.
// Both lists are shared with every tool that replays the use.
class ToolItems final {
public:
    PointsPtr points;
    BalloonStatesPtr states;

    ToolItems() = default;
    explicit ToolItems(PointsPtr list) : points(std::move(list)) {}
    // Takes the points of the timeline from the states.
    explicit ToolItems(BalloonStatesPtr list) : states(std::move(list))
    {
        if (!states) {
            return;
        }
        auto timeline = std::make_shared<Points>();
        timeline->reserve(states->size());
        for (const TypeBalloonPtr& state : *states) {
            timeline->push_back(TypeDrawAll::ofStored(state->time, state->x, state->y));
        }
        points = std::move(timeline);
    }

    int count() const { return points ? static_cast<int>(points->size()) : 0; }
    bool isEmpty() const { return count() == 0; }
    // The time of item index; nothing when index is out of range.
    std::optional<std::uint32_t> timeAt(int index) const
    {
        if (index < 0 || index >= count()) {
            return std::nullopt;
        }
        return (*points)[static_cast<std::size_t>(index)].time;
    }
    // The item's x and y (a balloon state's top-left corner); nothing when out of range.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> positionAt(int index) const
    {
        if (index < 0 || index >= count()) {
            return std::nullopt;
        }
        const TypeDrawAll& p = (*points)[static_cast<std::size_t>(index)];
        return std::make_pair(p.x, p.y);
    }
};

} // namespace drawing
