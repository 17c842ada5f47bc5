/*
 * Turns an alignment name into a TextAlign, trimmed and lower-cased first so that " Center "
 * matches; "left" needs no test, being the fallback.
 */
#include "platform/display/TextFormat.h"

namespace platform::display {

TextAlign TextFormat::alignFromName(const QString& name)
{
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("center")) {
        return TextAlign::Center;
    }
    if (key == QLatin1String("right")) {
        return TextAlign::Right;
    }
    if (key == QLatin1String("justify")) {
        return TextAlign::Justify;
    }
    return TextAlign::Left;
}

} // namespace platform::display
