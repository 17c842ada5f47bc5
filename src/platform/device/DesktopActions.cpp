#include "platform/device/DesktopActions.h"

#include "platform/device/Runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>

namespace platform::device {

DesktopActions DesktopActions::system()
{
    DesktopActions actions;
    actions.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    actions.copyToClipboard = [](const QString& text) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
            QGuiApplication::clipboard()->setText(text);
        }
    };
    actions.showNotice = [](const QString& text) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
            return;
        }
        QWidget* window = Runtime::instance().mainWindow();
        const QPoint where =
            window != nullptr ? window->mapToGlobal(window->rect().center()) : QCursor::pos();
        // Our own fixed texts only; shown plain.
        QToolTip::showText(where, text.toHtmlEscaped(), window);
    };
    return actions;
}

} // namespace platform::device
