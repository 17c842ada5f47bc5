// The drawing-tutorials app: the application object in a window sized like a phone held in
// landscape, or like the device that "--size W×H" names. An argument
// "com.quillomere.tutorials://ID" opens that tutorial.
#include "app/DynamicSplashScreenImage.h"
#include "app/Kyv_TutorialMobile.h"

#include "platform/core/GuardedApplication.h"
#include "platform/device/Runtime.h"
#include "shell/AppLook.h"

#include <QMainWindow>
#include <QSplashScreen>

namespace {

constexpr int kPhoneLong = 960;
constexpr int kPhoneShort = 640;

} // namespace

int main(int argc, char** argv)
{
    platform::core::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drawing-tutorials"));
    QApplication::setApplicationDisplayName(QStringLiteral("Drawing Tutorials"));

    auto& runtime = platform::device::Runtime::instance();
    // The app's face, palette and skins, before the first view is made.
    shell::AppLook::install();
    runtime.dispatchPreinitialize();

    const QSize size = platform::device::Runtime::sizeOption(QCoreApplication::arguments())
                           .value_or(QSize(kPhoneLong, kPhoneShort));
    // The launch image the chooser picks for this screen, stretched to the window, until the
    // window shows.
    const QString launchImage = shell::DynamicSplashScreenImage().getImageClass(
        QString(), int(runtime.screenDpi()), runtime.screenResolution());
    QSplashScreen splash(QPixmap(runtime.applicationFile(launchImage))
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    splash.show();

    QMainWindow window;
    auto* application = new shell::Kyv_TutorialMobile(&window);
    window.setCentralWidget(application);
    // The window stands for the device's screen: the screens lay out for the size it starts with.
    window.resize(size);
    // The phone-sized window stands for the phone's display: full-screen requests of the
    // screens are kept and announced by the runtime, but the desktop window is not given to
    // it, so it keeps its size instead of covering the whole monitor. Minimised or hidden,
    // the app is in the background.
    runtime.followWindowState(&window);
    window.show();
    splash.finish(&window);

    application->applicationCompleteHandler();
    runtime.dispatchApplicationComplete();
    runtime.dispatchInvoke();
    return app.exec();
}
