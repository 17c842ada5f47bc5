/*
 * Answers what the app asks about its surroundings: a set override wins, otherwise the value is
 * worked out afresh from Qt, the environment or the process. Window events come in through one
 * event filter that serves two roles: the main window drives full screen and orientation, the
 * followed window drives activate and deactivate. For these the last known state is stored and
 * compared, so a burst of window events gives one signal per real change. The dispatch methods
 * called directly make no such comparison and send whenever they are called.
 */
#include "platform/device/Runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QWidget>

namespace platform::device {

namespace {

const QSize kFallbackScreenSize(800, 600);
constexpr qreal kFallbackDpi = 96.0;

const char* const kAppDirVariable = "TUTORIALS_APP_DIR";
const char* const kDataDirVariable = "TUTORIALS_DATA_DIR";

// An empty name is refused first, because QDir takes it as the current directory and would accept
// whatever assets folder happens to lie there.
bool holdsAssets(const QString& dir)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(QStringLiteral("assets"))).isDir();
}

// Null without a GUI application object, as in a console program or before start-up; screenSize()
// and screenDpi() then use their fallbacks.
QScreen* mainScreen()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

Runtime& Runtime::instance()
{
    static Runtime* runtime = new Runtime; // lives as long as the process
    return *runtime;
}

QString Runtime::desktopPlatformVersion()
{
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty()) {
        kernel[0] = kernel[0].toUpper();
    }
    // The kernel version's major.minor, e.g. "6.1" of "6.1.0-18-amd64".
    const QStringList parts = QSysInfo::kernelVersion().split(QLatin1Char('.'));
    QString version;
    if (parts.size() >= 2) {
        bool majorOk = false;
        bool minorOk = false;
        const int major = parts[0].toInt(&majorOk);
        // A two-part version carries its suffix here: "6.5-rc1" splits into "6" and "5-rc1", which
        // is cut to "5" before parsing. If either number fails to parse, the version is left out
        // of the text altogether.
        const int minor = parts[1].section(QLatin1Char('-'), 0, 0).toInt(&minorOk);
        if (majorOk && minorOk) {
            version = QStringLiteral("%1.%2").arg(major).arg(minor);
        }
    }
    QString text = QStringLiteral("Desktop");
    if (!kernel.isEmpty()) {
        text += QLatin1Char(' ') + kernel;
    }
    if (!version.isEmpty()) {
        text += QLatin1Char(' ') + version;
    }
    // The mobile tags must never appear by accident.
    for (const auto& tag : {QStringLiteral("IOS"), QStringLiteral("AND"), QStringLiteral("QNX")}) {
        // The test is case-sensitive. A hit drops both kernel and version, since a bare "Desktop"
        // holds none of the tags.
        if (text.contains(tag)) {
            return QStringLiteral("Desktop");
        }
    }
    return text;
}

QString Runtime::desktopApplicationDir()
{
    const QString fromEnvironment = qEnvironmentVariable(kAppDirVariable);
    // A folder named by the environment is taken as it is, without looking for assets in it.
    if (!fromEnvironment.isEmpty()) {
        return QDir(fromEnvironment).absolutePath();
    }
    QStringList candidates;
    if (QCoreApplication::instance() != nullptr) {
        const QString binDir = QCoreApplication::applicationDirPath();
        candidates << binDir << QDir(binDir).filePath(QStringLiteral("../share/drawing-tutorials"));
    }
    const QString sourceDir = qEnvironmentVariable("TUTORIALS_SOURCE_DIR");
    if (!sourceDir.isEmpty()) {
        candidates << sourceDir;
    }
#ifdef TUTORIALS_SOURCE_TREE
    candidates << QStringLiteral(TUTORIALS_SOURCE_TREE);
#endif
    // The order of the list is the precedence: beside the program, the installed share folder, the
    // source folder from the environment, then the one built in. canonicalPath() resolves ".." and
    // symbolic links, and it needs an existing folder, which holdsAssets() has just established.
    for (const QString& candidate : candidates) {
        if (holdsAssets(candidate)) {
            return QDir(candidate).canonicalPath();
        }
    }
    // With no assets anywhere the caller still gets a path, so the lack shows only when a file is
    // opened. The list is empty only without an application object and without a source folder.
    return candidates.isEmpty() ? QDir::currentPath() : QDir(candidates.first()).absolutePath();
}

QString Runtime::desktopStorageDir()
{
    const QString fromEnvironment = qEnvironmentVariable(kDataDirVariable);
    if (!fromEnvironment.isEmpty()) {
        return QDir(fromEnvironment).absolutePath();
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) {
        dir = QDir::home().filePath(QStringLiteral(".drawing-tutorials"));
    }
    return dir;
}

QString Runtime::platformVersion() const
{
    return m_platformVersion ? *m_platformVersion : desktopPlatformVersion();
}

QString Runtime::osName() const
{
    return m_osName ? *m_osName : QSysInfo::prettyProductName();
}

QString Runtime::osVersion() const
{
    return m_osVersion ? *m_osVersion : QSysInfo::productVersion();
}

QSize Runtime::screenSize() const
{
    if (m_screenSize) {
        return *m_screenSize;
    }
    if (QScreen* screen = mainScreen()) {
        // QScreen::size() counts device-independent pixels; the ratio turns them into physical
        // ones, so 1280×720 at 1.5 gives 1920×1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        if (!size.isEmpty()) {
            return size;
        }
    }
    return kFallbackScreenSize;
}

qreal Runtime::screenDpi() const
{
    if (m_screenDpi) {
        return *m_screenDpi;
    }
    if (QScreen* screen = mainScreen()) {
        const qreal dpi = screen->physicalDotsPerInch();
        // Screens without a known physical size report nonsense; use the logical density.
        if (dpi >= 20.0 && dpi <= 2000.0) {
            return dpi;
        }
        // The ratio converts this density to physical pixels too: 96 at a ratio of 2 gives 192.
        const qreal logical = screen->logicalDotsPerInch() * screen->devicePixelRatio();
        if (logical > 0.0) {
            return logical;
        }
    }
    return kFallbackDpi;
}

int Runtime::screenResolution() const
{
    const QSize size = screenSize();
    return qMax(size.width(), size.height());
}

QString Runtime::applicationDir() const
{
    return m_applicationDir ? *m_applicationDir : desktopApplicationDir();
}

QString Runtime::applicationFile(const QString& relativePath) const
{
    // An absolute path comes back unchanged, as QDir::filePath() does not prefix it.
    return QDir(applicationDir()).filePath(relativePath);
}

QByteArray Runtime::applicationDescriptor() const
{
    // An override counts even when it is empty; the file is then not read.
    if (m_applicationDescriptor) {
        return *m_applicationDescriptor;
    }
    QFile file(applicationFile(DESCRIPTOR_FILE));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QString Runtime::storageDir() const
{
    const QString dir = m_storageDir ? *m_storageDir : desktopStorageDir();
    // Runs on every call, since mkpath() succeeds at once for an existing folder. The path is
    // returned whatever the outcome.
    QDir().mkpath(dir);
    return dir;
}

// The pointer must be replaced before applyFullScreen() and noteOrientation() run, as both read
// it. A new window takes on the full-screen state already requested. Null detaches the old window,
// and orientation then follows the screen.
void Runtime::setMainWindow(QWidget* window)
{
    if (m_mainWindow != nullptr) {
        m_mainWindow->removeEventFilter(this);
    }
    m_mainWindow = window;
    if (window != nullptr) {
        window->installEventFilter(this);
        applyFullScreen();
    }
    noteOrientation();
}

bool Runtime::isFullScreen() const
{
    return m_fullScreen;
}

void Runtime::setFullScreen(bool fullScreen)
{
    // The flag is stored before the window changes, so the WindowStateChange that follows finds
    // both equal and eventFilter() sends no second signal. applyFullScreen() runs even for an
    // unchanged flag, to bring a window that differs back in line.
    if (m_fullScreen != fullScreen) {
        m_fullScreen = fullScreen;
        emit fullScreenChange(fullScreen);
    }
    applyFullScreen();
}

void Runtime::applyFullScreen()
{
    if (m_mainWindow == nullptr || m_mainWindow->isFullScreen() == m_fullScreen) {
        return;
    }
    if (m_mainWindow->isVisible()) {
        if (m_fullScreen) {
            m_mainWindow->showFullScreen();
        } else {
            m_mainWindow->showNormal();
        }
    } else {
        // A hidden window takes the state now and shows with it later.
        m_mainWindow->setWindowState(
            m_mainWindow->windowState().setFlag(Qt::WindowFullScreen, m_fullScreen));
    }
}

Runtime::Orientation Runtime::orientation() const
{
    if (m_orientation) {
        return *m_orientation;
    }
    const QSize size = m_mainWindow != nullptr ? m_mainWindow->size() : screenSize();
    return size.width() >= size.height() ? Orientation::Landscape : Orientation::Portrait;
}

void Runtime::setOrientation(Orientation value)
{
    m_orientation = value;
    noteOrientation();
}

void Runtime::setAspectRatio(AspectRatio aspectRatio)
{
    m_aspectRatio = aspectRatio;
    // Sent for a repeated value as well, unlike fullScreenChange.
    emit aspectRatioChange(aspectRatio);
}

void Runtime::setOrientationToDefault()
{
    emit defaultOrientationRequested();
}

QStringList Runtime::invokeArguments() const
{
    // An override is returned as given; a size option inside it is not removed.
    if (m_invokeArguments) {
        return *m_invokeArguments;
    }
    if (QCoreApplication::instance() == nullptr) {
        return {};
    }
    return withoutSizeOption(QCoreApplication::arguments().mid(1));
}

namespace {

const QString kSizeOption = QStringLiteral("--size");

std::optional<QSize> parseSize(const QString& text)
{
    const QStringList parts = text.trimmed().split(QRegularExpression(QStringLiteral("[x×X]")));
    // "1080" gives one part and "1x2x3" three, so both are refused. "1080x" does give two, but its
    // empty second part fails toInt().
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool wideOk = false;
    bool highOk = false;
    const int width = parts[0].toInt(&wideOk);
    const int height = parts[1].toInt(&highOk);
    if (!wideOk || !highOk || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return std::nullopt;
    }
    return QSize(width, height);
}

} // namespace

// The first size option with a value decides, even if that value is unreadable: "--size abc --size
// 800x600" gives none. A bare "--size" in last place has no value and is passed over.
std::optional<QSize> Runtime::sizeOption(const QStringList& arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == kSizeOption && i + 1 < arguments.size()) {
            return parseSize(arguments[i + 1]);
        }
        if (argument.startsWith(kSizeOption + QLatin1Char('='))) {
            return parseSize(argument.mid(kSizeOption.size() + 1));
        }
    }
    return std::nullopt;
}

// Has to recognise the same two forms as sizeOption(). It drops every occurrence, so "a --size
// 800x600 b" leaves "a b". For a "--size" in last place the extra step just ends the loop.
QStringList Runtime::withoutSizeOption(const QStringList& arguments)
{
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == kSizeOption) {
            ++i; // and its value
            continue;
        }
        if (arguments[i].startsWith(kSizeOption + QLatin1Char('='))) {
            continue;
        }
        rest << arguments[i];
    }
    return rest;
}

void Runtime::dispatchPreinitialize()
{
    emit preinitialize();
}

void Runtime::dispatchApplicationComplete()
{
    emit applicationComplete();
}

void Runtime::dispatchActivate()
{
    // Set before the signal, so that a listener asking isActive() already gets the new answer.
    m_active = true;
    emit activate();
}

void Runtime::dispatchDeactivate()
{
    m_active = false;
    emit deactivate();
}

void Runtime::dispatchInvoke()
{
    dispatchInvoke(invokeArguments());
}

void Runtime::dispatchInvoke(const QStringList& arguments)
{
    emit invoke(arguments);
}

void Runtime::followWindowState(QWidget* window)
{
    if (m_lifecycleWindow) {
        m_lifecycleWindow->removeEventFilter(this);
    }
    m_lifecycleWindow = window;
    // Null ends the following and leaves the active state as it was.
    if (window == nullptr) {
        return;
    }
    window->installEventFilter(this);
    noteWindowState();
}

void Runtime::noteWindowState()
{
    if (!m_lifecycleWindow) {
        return;
    }
    // Comparing with m_active makes this safe to call for any event: minimising and then hiding a
    // window deactivates once, because the second call finds m_active already false.
    const bool onScreen = m_lifecycleWindow->isVisible() && !m_lifecycleWindow->isMinimized();
    if (onScreen && !m_active) {
        dispatchActivate();
    } else if (!onScreen && m_active) {
        dispatchDeactivate();
    }
}

// Full screen, the active state and the windows are not overrides and stay. The aspect ratio
// returns to Any without a signal. Orientation may now differ, as the window or screen decides
// again, so it is noted last, after the screen size has been reset.
void Runtime::clearOverrides()
{
    m_platformVersion.reset();
    m_osName.reset();
    m_osVersion.reset();
    m_screenSize.reset();
    m_screenDpi.reset();
    m_applicationDir.reset();
    m_storageDir.reset();
    m_orientation.reset();
    m_invokeArguments.reset();
    m_applicationDescriptor.reset();
    m_aspectRatio = AspectRatio::Any;
    noteOrientation();
}

bool Runtime::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lifecycleWindow) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) {
            noteWindowState();
        }
    }
    // Not an else branch, since one widget can hold both roles.
    if (watched == m_mainWindow) {
        if (event->type() == QEvent::Resize) {
            noteOrientation();
        } else if (event->type() == QEvent::WindowStateChange) {
            // Takes over a change made outside setFullScreen(), for instance by the window
            // manager, so the flag doesn't go stale.
            const bool fullScreen = m_mainWindow->isFullScreen();
            if (fullScreen != m_fullScreen) {
                m_fullScreen = fullScreen;
                emit fullScreenChange(fullScreen);
            }
        }
    }
    // The base answers false, so the event still reaches the window; this filter only watches.
    return QObject::eventFilter(watched, event);
}

// The first call only records, as there is nothing to compare with. If the first recorded size is
// 600×800, no signal is sent; a later resize to 800×600 sends Landscape, and one to 900×600 after
// that sends nothing.
void Runtime::noteOrientation()
{
    const Orientation now = orientation();
    if (m_lastOrientation && *m_lastOrientation == now) {
        return;
    }
    const bool first = !m_lastOrientation.has_value();
    m_lastOrientation = now;
    if (!first) {
        emit orientationChange(now);
    }
}

} // namespace platform::device
