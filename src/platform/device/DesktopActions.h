#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace platform::device {

// What the desktop's native sides do to the outside world: open a link in the user's
// programs, put text on the clipboard, and tell the user briefly. Tests swap in recorders.
struct DesktopActions final {
    std::function<bool(const QUrl&)> openUrl;
    std::function<void(const QString&)> copyToClipboard;
    std::function<void(const QString&)> showNotice;

    // The real ones: QDesktopServices, the system clipboard, a note over the bottom of the main
    // window.
    static DesktopActions system();
};

} // namespace platform::device
