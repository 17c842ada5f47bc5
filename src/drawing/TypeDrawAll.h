#pragma once

#include "drawing/NumberStore.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace drawing {

// One recorded point: its place on the recording's timeline and its canvas position.
// The points are shared: the player keeps them for the life of the recording (in the Points of
// their tool use), every run of every tool works on the same points, tools write clamped
// coordinates back into them and their reports carry handles on the points themselves.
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

    // A point of values already in the fields' own form.
    static TypeDrawAll ofStored(std::uint32_t time_, std::uint32_t x_, std::uint32_t y_)
    {
        TypeDrawAll point;
        point.x = x_;
        point.y = y_;
        point.time = time_;
        return point;
    }

    // Stores a real the way the recording's unsigned fields do (truncate, wrap).
    void setX(double value) { x = toUnsigned32(value); }
    void setY(double value) { y = toUnsigned32(value); }
    void setTime(double value) { time = toUnsigned32(value); }

private:
    TypeDrawAll() = default;
};

using TypeDrawAllPtr = std::shared_ptr<TypeDrawAll>;

// The points of one tool use, in recording order, side by side in one block (12 bytes a
// point) rather than an object of their own each. A list keeps its length once it is shared,
// while the tools write clamped coordinates back into its points: so the points stay writable
// through a const list.
class Points final {
public:
    Points() = default;
    explicit Points(std::vector<TypeDrawAll> points) : m_points(std::move(points)) {}

    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    TypeDrawAll& operator[](std::size_t index) const { return m_points[index]; }
    TypeDrawAll& front() const { return m_points.front(); }
    TypeDrawAll& back() const { return m_points.back(); }
    TypeDrawAll* begin() const { return m_points.data(); }
    TypeDrawAll* end() const { return m_points.data() + m_points.size(); }

    // Building a list, before it is shared.
    void reserve(std::size_t count) { m_points.reserve(count); }
    void push_back(const TypeDrawAll& point) { m_points.push_back(point); }
    void shrink_to_fit() { m_points.shrink_to_fit(); }
    // The bytes the list holds for its points, room to grow included.
    std::size_t bytes() const { return m_points.capacity() * sizeof(TypeDrawAll); }

private:
    mutable std::vector<TypeDrawAll> m_points;
};

// A tool keeps the list it was given for as long as it lives.
using PointsPtr = std::shared_ptr<const Points>;

// A handle on one point of a shared list, as a report carries it: it keeps the list alive and
// needs no allocation of its own.
inline TypeDrawAllPtr pointHandle(const PointsPtr& list, std::size_t index)
{
    return TypeDrawAllPtr(list, &(*list)[index]);
}

} // namespace drawing
