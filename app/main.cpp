// The drawing-tutorials app: the application object in a window sized like a phone held in
// landscape. A first argument "com.quillomere.tutorials://ID" opens that tutorial.
#include "app/Kyv_TutorialMobile.h"

#include "platform/core/GuardedApplication.h"
#include "platform/device/Runtime.h"
#include "platform/display/TextFormat.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QMainWindow>

namespace {

constexpr int kPhoneLong = 960;
constexpr int kPhoneShort = 640;

// The app's face: the font files shipped in assets/fonts/ when there are any, else the
// installed Comic Neue.
void useAppFont(const platform::device::Runtime& runtime)
{
    const QDir fonts(runtime.applicationFile(QStringLiteral("assets/fonts")));
    for (const QString& file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    QFont face(platform::display::TextFormat::DEFAULT_FONT);
    face.setPixelSize(15);
    QApplication::setFont(face);
}

} // namespace

int main(int argc, char** argv)
{
    platform::core::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("drawing-tutorials"));
    QApplication::setApplicationDisplayName(QStringLiteral("Drawing Tutorials"));

    auto& runtime = platform::device::Runtime::instance();
    useAppFont(runtime);
    runtime.dispatchPreinitialize();

    QMainWindow window;
    auto* application = new shell::Kyv_TutorialMobile(&window);
    window.setCentralWidget(application);
    window.resize(kPhoneLong, kPhoneShort);
    // The phone-sized window stands for the phone's display: full-screen requests of the
    // screens are kept and announced by the runtime, but the desktop window is not given to
    // it, so it keeps its size instead of covering the whole monitor.
    runtime.followApplicationState();
    window.show();

    application->applicationCompleteHandler();
    runtime.dispatchApplicationComplete();
    runtime.dispatchInvoke();
    return app.exec();
}
