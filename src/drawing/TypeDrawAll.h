#pragma once

#include "drawing/NumberStore.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace drawing {

// One recorded point: its place on the recording's timeline and its canvas position.
// The objects are shared (TypeDrawAllPtr): the player keeps them for the life of the
// recording, every run of every tool works on the same objects, tools write clamped
// coordinates back into them and their reports carry the objects themselves.
class TypeDrawAll final {
public:
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t time = 0;

    // The class name recordings and stored copies carry for this record.
    static inline const QString CLASS_ALIAS = QStringLiteral("Ascript.TypeDrawAll");

    TypeDrawAll(double time_, double x_, double y_)
        : x(toUnsigned32(x_)), y(toUnsigned32(y_)), time(toUnsigned32(time_))
    {
    }

    // Stores a real the way the recording's unsigned fields do (truncate, wrap).
    void setX(double value) { x = toUnsigned32(value); }
    void setY(double value) { y = toUnsigned32(value); }
    void setTime(double value) { time = toUnsigned32(value); }
};

using TypeDrawAllPtr = std::shared_ptr<TypeDrawAll>;
// The points of one tool use, in recording order.
using Points = std::vector<TypeDrawAllPtr>;
// A tool keeps the list it was given for as long as it lives; the list itself never changes,
// only the points in it.
using PointsPtr = std::shared_ptr<const Points>;

} // namespace drawing
