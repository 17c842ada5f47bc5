#pragma once

#include <QImage>
#include <QString>

namespace devtools {

// The brush images of the sample site, computed pixel by pixel (white, the shape in the
// alpha channel, which is all the brush tools read) so that they come out the same on every
// machine. Styles follow the brush list's order: a soft round brush, a hard round one, chalk,
// a pencil, a flat nib, a splatter, a star and a grass tuft; later entries repeat them.
struct BrushImages final {
    BrushImages() = delete;

    static constexpr int SIZE = 64;
    static constexpr int SOFT = 0;
    static constexpr int CHALK = 2;

    static QImage make(int index);
};

} // namespace devtools
