/*
 * Sets up the app's appearance in steps that build on each other: compiled-in resources, the fonts
 * inside them, style values and the action bar skin, then the application's font and palette.
 * install() drives them all. initResources() and registerFonts() keep their outcome in local
 * statics, so repeated calls do no work. s_installed guards just the styles and the skin factory;
 * font and palette are set again on later calls.
 */
#include "shell/AppLook.h"

#include "platform/ui/ActionBar.h"
#include "platform/ui/Styles.h"
#include "shell/CustomActionBarSkin.h"
#include "shell/Palette.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

// The pictures and faces are compiled into the shell library.
static void initLookResources()
{
    // Q_INIT_RESOURCE declares a function that must lie in the global namespace, which is why this
    // helper stands outside shell.
    Q_INIT_RESOURCE(look);
}

namespace shell {

namespace {

bool s_installed = false;

} // namespace

void AppLook::initResources()
{
    static const bool done = [] {
        initLookResources();
        return true;
    }();
    Q_UNUSED(done);
}

bool AppLook::registerFonts()
{
    static const bool registered = [] {
        initResources();
        bool any = false;
        for (const char* file : {":/fonts/ComicNeue-Regular.otf", ":/fonts/ComicNeue-Bold.otf"}) {
            // The |= does not short-circuit, so the bold file is tried even after the regular one
            // succeeds. addApplicationFont returns -1 on failure: results of -1 and 0 still give
            // true, as one face is enough.
            any |= QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0;
        }
        return any;
    }();
    return registered;
}

QFont AppLook::font(int pixelSize, bool bold)
{
    QFont face(FONT_FAMILY);
    face.setPixelSize(pixelSize);
    face.setBold(bold);
    face.setStyleStrategy(QFont::PreferAntialias);
    return face;
}

bool AppLook::isInstalled()
{
    return s_installed;
}

void AppLook::install()
{
    initResources();
    registerFonts();
    if (!s_installed) {
        s_installed = true;
        using platform::ui::Styles;
        Styles::setGlobal("paddingLeft", 4);
        Styles::setGlobal("paddingRight", 4);
        Styles::setGlobal("paddingTop", 4);
        Styles::setGlobal("paddingBottom", 4);
        Styles::setGlobal("titleAlign", QStringLiteral("center"));
        Styles::setGlobal("fontSize", TITLE_SIZE);
        Styles::setGlobal("fontWeight", QStringLiteral("bold"));
        Styles::setGlobal("color", QColor(Palette::paper));
        Styles::setGlobal("textShadowColor", QColor(Palette::textShadow));
        Styles::setGlobal("textShadowAlpha", 0.6);
        Styles::setGlobal("chromeColor", QColor(Palette::paper));
        Styles::setGlobal("symbolColor", QColor(Palette::primary));
        // Taking rgb() drops the colour's alpha; the opacity is given apart, as modalTransparency.
        Styles::setGlobal("modalTransparencyColor", QColor(Palette::cover.rgb()));
        Styles::setGlobal("modalTransparency", 0.45);
        platform::ui::ActionBar::setDefaultSkinFactory(
            [] { return std::make_unique<CustomActionBarSkin>(); });
    }
    // Without a QApplication this part is skipped although isInstalled() is already true; a later
    // install() made with one still applies it.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setFont(font(BODY_SIZE));
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, Palette::desk);
        palette.setColor(QPalette::WindowText, Palette::ink);
        palette.setColor(QPalette::Base, Palette::paper);
        palette.setColor(QPalette::AlternateBase, Palette::well);
        palette.setColor(QPalette::Text, Palette::ink);
        palette.setColor(QPalette::PlaceholderText, Palette::inkSoft);
        palette.setColor(QPalette::Button, Palette::paper);
        palette.setColor(QPalette::ButtonText, Palette::primary);
        palette.setColor(QPalette::Midlight, Palette::well);
        palette.setColor(QPalette::Mid, Palette::line);
        palette.setColor(QPalette::Dark, Palette::lineDark);
        palette.setColor(QPalette::Highlight, Palette::sun);
        palette.setColor(QPalette::HighlightedText, Palette::ink);
        palette.setColor(QPalette::ToolTipBase, Palette::paper);
        palette.setColor(QPalette::ToolTipText, Palette::ink);
        // These two must follow the calls above: setColor without a group writes every group and
        // would overwrite the disabled colours.
        palette.setColor(QPalette::Disabled, QPalette::WindowText, Palette::inkSoft);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, Palette::inkSoft);
        QApplication::setPalette(palette);
    }
}

} // namespace shell
