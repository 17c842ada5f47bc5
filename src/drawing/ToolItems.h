#pragma once

#include "drawing/TypeBalloon.h"
#include "drawing/TypeDrawAll.h"

#include <cstdint>
#include <optional>

namespace drawing {

// The items of one tool use, the entry of the recording's item lists that belongs to one
// TypeTool: points for every tool, balloon states for "BALLOON". Exactly one of the two
// lists is set; both are shared with every tool that replays the use.
class ToolItems final {
public:
    PointsPtr points;
    BalloonStatesPtr states;

    ToolItems() = default;
    explicit ToolItems(PointsPtr list) : points(std::move(list)) {}
    explicit ToolItems(BalloonStatesPtr list) : states(std::move(list)) {}

    int count() const
    {
        if (points) {
            return static_cast<int>(points->size());
        }
        return states ? static_cast<int>(states->size()) : 0;
    }
    bool isEmpty() const { return count() == 0; }
    // The time of item index; nothing when index is out of range.
    std::optional<std::uint32_t> timeAt(int index) const
    {
        if (index < 0 || index >= count()) {
            return std::nullopt;
        }
        return points ? (*points)[static_cast<std::size_t>(index)]->time
                      : (*states)[static_cast<std::size_t>(index)]->time;
    }
    // The item's x and y (a balloon state's top-left corner); nothing when out of range.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> positionAt(int index) const
    {
        if (index < 0 || index >= count()) {
            return std::nullopt;
        }
        if (points) {
            const TypeDrawAll& p = *(*points)[static_cast<std::size_t>(index)];
            return std::make_pair(p.x, p.y);
        }
        const TypeBalloon& s = *(*states)[static_cast<std::size_t>(index)];
        return std::make_pair(s.x, s.y);
    }
};

} // namespace drawing
