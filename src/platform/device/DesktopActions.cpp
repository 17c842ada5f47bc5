/*
 * Builds the working set of desktop actions: system() fills a DesktopActions with lambdas for
 * links, the clipboard and notices. The clipboard and notice lambdas first check the kind of
 * application object and do nothing without the right one. A notice goes to Runtime's main window,
 * or to the active window when there is none. One label and one timer, held in static QPointers,
 * serve successive notices.
 */
#include "platform/device/DesktopActions.h"

#include "platform/device/Runtime.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform::device {

namespace {

constexpr int kNoticeMargin = 16;
constexpr int kNoticeMaxWidth = 360;
constexpr int kNoticeMs = 3500;

// A short note over the bottom of the window, wrapped to fit inside it, gone after a while.
void showNoticeIn(QWidget* window, const QString& text)
{
    static QPointer<QLabel> notice;
    if (notice && notice->parentWidget() != window) {
        // The label is a child of one window, so a notice for another window starts afresh.
        // Deleting it also deletes its child timer, and both QPointers turn null.
        delete notice.data();
    }
    if (!notice) {
        notice = new QLabel(window);
        notice->setObjectName(QStringLiteral("notice"));
        notice->setTextFormat(Qt::PlainText);
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignCenter);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->setStyleSheet(QStringLiteral("background: rgba(45, 42, 50, 235); color: white;"
                                             " border-radius: 14px; padding: 10px 14px;"));
        QFont font = notice->font();
        font.setPixelSize(15);
        font.setBold(true);
        notice->setFont(font);
    }
    notice->setText(text);
    // A window 300 pixels wide gives min(360, 300 - 32) = 268, one 800 wide gives 360. The outer
    // max keeps a very narrow window from giving a negative width.
    const int width = std::max(0, std::min(kNoticeMaxWidth, window->width() - 2 * kNoticeMargin));
    notice->setFixedWidth(width);
    // The width must be fixed first: the height found here depends on where the text wraps, and
    // the move below needs that height.
    notice->adjustSize();
    notice->move((window->width() - width) / 2,
                 std::max(kNoticeMargin, window->height() - notice->height() - 3 * kNoticeMargin));
    notice->show();
    notice->raise();
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(notice);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, notice, &QWidget::hide);
    }
    // Starting a running timer restarts it, so a new text gets its full time even if the previous
    // notice was still showing.
    timer->start(kNoticeMs);
}

} // namespace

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
        if (window == nullptr) {
            window = QApplication::activeWindow();
        }
        if (window != nullptr) {
            showNoticeIn(window, text);
        }
    };
    return actions;
}

} // namespace platform::device
