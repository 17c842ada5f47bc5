#pragma once

#include "devtools/writers/Recording.h"

#include "platform/core/Result.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace devtools {

// Writes the text recording form: "data=" with one record per tool use ("width,colour,kind,
// opacity%" with kind l, f or a and a fifth field "l" for a straight line) followed by its
// points "x,y", records separated by "| ", then "&stepdata=" with the step entries; both
// values shortened by the letter code.
//
// The form knows only pen, straight line, polygon fill and airbrush on the drawing layer, at
// full layer opacity, and derives the canvas from the points; a recording it cannot carry
// exactly (other tools, another layer, colours or widths it cannot spell, a canvas the
// points do not reach, step ends a reader would not get back) is refused with a message.
class TxtWriter final {
public:
    TxtWriter() = delete;

    static platform::core::Result<QString> write(const Recording& recording);

    // The letter code: ",0x" → A, "| " → B, the even numbers 10 … 56 → C … Z.
    static QString compress(QStringView expanded);
    // The inverse, as the reader expands a value.
    static QString expand(QStringView compressed);

    // The step end times a reader gets back from step entries (each entry's value, as the
    // reader shifts them by tool) for tools starting at arrTimeTool and ending at endTime.
    static std::vector<double> readSteps(const std::vector<double>& entries,
                                         const std::vector<double>& arrTimeTool, double endTime);
};

} // namespace devtools
