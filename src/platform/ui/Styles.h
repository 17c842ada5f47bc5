#pragma once

#include <QVariant>

class QObject;

namespace platform::ui {

// Style lookup by name, as the skins read their settings ("paddingLeft", "chromeColor", …): a
// value set on the control itself (a dynamic property of that name), else on the nearest
// parent that sets it, else the app-wide value, else the fallback the caller gives.
class Styles final {
public:
    Styles() = delete;

    static QVariant get(const QObject* control, const char* name, const QVariant& fallback = {});
    // The app-wide value of a style (an invalid value removes it).
    static void setGlobal(const char* name, const QVariant& value);
    static QVariant global(const char* name);
};

} // namespace platform::ui
