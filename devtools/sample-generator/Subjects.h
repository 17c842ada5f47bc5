#pragma once

#include "devtools/sample-generator/Sketch.h"

#include <QString>
#include <QStringList>

namespace devtools {

// The sample drawings: each draws one subject step by step into a Sketch (sketch first,
// then shapes and lines, colour, shading, details). variant picks colours or small changes,
// so one subject serves several tutorials.
struct Subjects final {
    Subjects() = delete;

    using Draw = void (*)(Sketch& sketch, int variant);

    // The drawing of that name; nullptr when there is none.
    static Draw named(const QString& name);
    static QStringList names();

    // Where the generator finds the font the lettering samples trace.
    static QString fontFile;
};

} // namespace devtools
