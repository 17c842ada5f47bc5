/*
 * Traps when a loaded recording has a shape the player can't use, and decides whether two
 * recordings hold the same data. checkLoaded judges one recording on its own, while sameRecording
 * compares two field by field through the same overloads, which treat NaN and null strings
 * differently from plain ==. List lengths are matched before the lists are walked by index, so
 * those checks have to stay ahead of the loops.
 */
#pragma once

#include "player/DecodedRecording.h"

#include <cmath>

namespace fuzzcheck {

// Stops the fuzzer unless a loaded recording has its lists in parallel, a last drawing that
// is not empty and a canvas size the player can use.
inline void checkLoaded(const player::DecodedRecording& r)
{
    // The order matters: back() is undefined on an empty list, and it is reached only after
    // arrTool is known to hold something and arrDraw to be equally long.
    if (r.arrTool.empty() || r.arrDraw.size() != r.arrTool.size() ||
        r.arrTimeTool.size() != r.arrTool.size() || r.arrDraw.back().isEmpty() ||
        !player::RecordingLimits::isCanvasSizeValid(r.width, r.height))
        __builtin_trap();
}

// Numbers alike, NaN included.
inline bool same(double a, double b)
{
    // NaN == NaN is false, so without the second half a recording with a NaN field would differ
    // from itself.
    return a == b || (std::isnan(a) && std::isnan(b));
}

inline bool same(const QString& a, const QString& b)
{
    // QString's == takes a null and an empty string as equal; the isNull test keeps "absent" and
    // "empty" apart.
    return a == b && a.isNull() == b.isNull();
}

// True when two readers handed over the same records, field by field.
inline bool sameRecording(const player::DecodedRecording& a, const player::DecodedRecording& b)
{
    if (!same(a.width, b.width) || !same(a.height, b.height) || a.fileType != b.fileType ||
        a.arrTimeTool != b.arrTimeTool || a.arrPoint != b.arrPoint ||
        a.arrTool.size() != b.arrTool.size() || a.arrDraw.size() != b.arrDraw.size())
        return false;
    // The sizes were found equal above, so k is a valid index in both lists.
    for (std::size_t k = 0; k < a.arrTool.size(); ++k) {
        const auto& s = a.arrTool[k];
        const auto& t = b.arrTool[k];
        if (!same(s.holst, t.holst) || !same(s.name, t.name) || !same(s.pxLine, t.pxLine) ||
            !same(s.lineColor, t.lineColor) || !same(s.bgColor, t.bgColor) ||
            !same(s.alphaLine, t.alphaLine) || !same(s.alphaBg, t.alphaBg) ||
            !same(s.sizeAirSmugleBrush, t.sizeAirSmugleBrush) || !same(s.posBrush, t.posBrush) ||
            !same(s.alphaHolst1, t.alphaHolst1) || !same(s.alphaHolst2, t.alphaHolst2) ||
            s.typeLine != t.typeLine)
            return false;
    }
    for (std::size_t k = 0; k < a.arrDraw.size(); ++k) {
        const auto& s = a.arrDraw[k];
        const auto& t = b.arrDraw[k];
        if (s.count() != t.count() || bool(s.states) != bool(t.states))
            return false;
        for (int j = 0; j < s.count(); ++j) {
            const auto& p = (*s.points)[std::size_t(j)];
            const auto& q = (*t.points)[std::size_t(j)];
            if (p.time != q.time || p.x != q.x || p.y != q.y)
                return false;
        }
        // Both sides have states or both lack them by now, so testing one is enough.
        if (!s.states)
            continue;
        if (s.states->size() != t.states->size())
            return false;
        for (std::size_t j = 0; j < s.states->size(); ++j) {
            // Dereferenced twice to compare the balloon states themselves; the two recordings hold
            // different objects, so comparing pointers would fail.
            const auto& u = *(*s.states)[j];
            const auto& v = *(*t.states)[j];
            if (!same(u.holst, v.holst) || !same(u.pxLine, v.pxLine) ||
                !same(u.lineColor, v.lineColor) || !same(u.bgColor, v.bgColor) ||
                !same(u.sizeText, v.sizeText) || !same(u.textColor, v.textColor) ||
                !same(u.typeText, v.typeText) || !same(u.wi, v.wi) || !same(u.he, v.he) ||
                !same(u.wiTri, v.wiTri) || !same(u.heTri, v.heTri) || !same(u.offs, v.offs) ||
                !same(u.type, v.type) || !same(u.align, v.align) || u.x != v.x || u.y != v.y ||
                u.time != v.time || !same(u.txt, v.txt) || !same(u.alphaColor, v.alphaColor))
                return false;
        }
    }
    return true;
}

} // namespace fuzzcheck
