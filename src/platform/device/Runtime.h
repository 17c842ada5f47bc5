#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace platform::device {

// The mobile runtime as the app sees it: which system it runs on, the screen, the app's own
// folders, full screen and orientation, and the lifecycle moments. On the desktop the values
// come from Qt and the process; every value can be overridden (tests, or a simulated phone).
// One instance per process, reached through instance().
class Runtime final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Runtime)

public:
    enum class Orientation { Landscape, Portrait };
    // What the app asked the stage to keep: any (rotate freely), portrait or landscape.
    enum class AspectRatio { Any, Portrait, Landscape };
    Q_ENUM(Orientation)
    Q_ENUM(AspectRatio)

    static Runtime& instance();

    // The platform-and-version string, e.g. "Desktop Linux 6.1". Mobile systems are told
    // apart by "IOS", "AND" or "QNX" in it, so the desktop's own text never holds those.
    QString platformVersion() const;
    // The operating-system name and its version, e.g. "Debian GNU/Linux 12 (bookworm)", "12".
    QString osName() const;
    QString osVersion() const;

    // Size of the main screen in pixels and its density in dots per inch.
    QSize screenSize() const;
    qreal screenDpi() const;
    // The screen's long side in pixels, as launch images are chosen by it.
    int screenResolution() const;

    // The folder that holds assets/: TUTORIALS_APP_DIR, the installed copy, or the source tree.
    QString applicationDir() const;
    // Path of a file below applicationDir(), e.g. applicationFile("assets/brush.xml").
    QString applicationFile(const QString& relativePath) const;
    // The application descriptor: the app package's manifest, an XML document
    // (applicationFile(DESCRIPTOR_FILE)); empty when it cannot be read.
    static inline const QString DESCRIPTOR_FILE = QStringLiteral("assets/application.xml");
    QByteArray applicationDescriptor() const;
    // The app's writable data folder: TUTORIALS_DATA_DIR, else the system's app data location.
    // Created on first use.
    QString storageDir() const;

    // The main window follows full-screen requests and tells the orientation by its size.
    void setMainWindow(QWidget* window);
    QWidget* mainWindow() const { return m_mainWindow; }

    bool isFullScreen() const;
    void setFullScreen(bool fullScreen);

    // Landscape when the main window (or, without one, the screen) is at least as wide as tall.
    Orientation orientation() const;
    AspectRatio aspectRatio() const { return m_aspectRatio; }
    // A desktop window does not rotate: the request is kept and announced.
    void setAspectRatio(AspectRatio aspectRatio);
    // Asks for the default upright orientation; announced through defaultOrientationRequested.
    void setOrientationToDefault();

    // The arguments the system invoked the app with: the process's command line without the
    // program name and without the size option, unless overridden.
    QStringList invokeArguments() const;

    // The screen that the desktop window stands for, from the command line's "--size W×H"
    // ("--size WxH", "--size=W×H"): none without the option or with a size that is not two
    // positive whole numbers.
    static std::optional<QSize> sizeOption(const QStringList& arguments);
    static QStringList withoutSizeOption(const QStringList& arguments);

    // Lifecycle moments. The app's window drives activate/deactivate once followWindowState()
    // was called; the start-up code dispatches the rest.
    void dispatchPreinitialize();
    void dispatchApplicationComplete();
    void dispatchActivate();
    void dispatchDeactivate();
    // Sends invoke with invokeArguments(); may be called again to re-trigger a deep link.
    void dispatchInvoke();
    void dispatchInvoke(const QStringList& arguments);
    // A desktop app is in the background while its window is hidden or minimised, as a
    // phone's app is while it is off screen: hiding or minimising the window deactivates,
    // showing it again activates (and a window already on screen activates at once).
    void followWindowState(QWidget* window);
    bool isActive() const { return m_active; }

    // Overrides; each wins over the real value until clearOverrides().
    void setPlatformVersion(const QString& value) { m_platformVersion = value; }
    void setOsName(const QString& value) { m_osName = value; }
    void setOsVersion(const QString& value) { m_osVersion = value; }
    void setScreenSize(const QSize& value) { m_screenSize = value; }
    void setScreenDpi(qreal value) { m_screenDpi = value; }
    void setApplicationDir(const QString& value) { m_applicationDir = value; }
    void setStorageDir(const QString& value) { m_storageDir = value; }
    void setOrientation(Orientation value);
    void setInvokeArguments(const QStringList& value) { m_invokeArguments = value; }
    void setApplicationDescriptor(const QByteArray& value) { m_applicationDescriptor = value; }
    void clearOverrides();

    // The real desktop values, without overrides.
    static QString desktopPlatformVersion();
    static QString desktopApplicationDir();
    static QString desktopStorageDir();

signals:
    void preinitialize();
    void applicationComplete();
    void activate();
    void deactivate();
    void invoke(const QStringList& arguments);
    void fullScreenChange(bool fullScreen);
    void orientationChange(platform::device::Runtime::Orientation orientation);
    void aspectRatioChange(platform::device::Runtime::AspectRatio aspectRatio);
    void defaultOrientationRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Runtime() = default;
    void noteOrientation();
    void noteWindowState();
    void applyFullScreen();

    std::optional<QString> m_platformVersion;
    std::optional<QString> m_osName;
    std::optional<QString> m_osVersion;
    std::optional<QSize> m_screenSize;
    std::optional<qreal> m_screenDpi;
    std::optional<QString> m_applicationDir;
    std::optional<QString> m_storageDir;
    std::optional<Orientation> m_orientation;
    std::optional<QStringList> m_invokeArguments;
    std::optional<QByteArray> m_applicationDescriptor;

    QPointer<QWidget> m_mainWindow;
    bool m_fullScreen = false;
    bool m_active = false;
    QPointer<QWidget> m_lifecycleWindow;
    AspectRatio m_aspectRatio = AspectRatio::Any;
    std::optional<Orientation> m_lastOrientation;
};

} // namespace platform::device
