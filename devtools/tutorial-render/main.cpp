// tutorial-render [--step N] [--brushes DIR] INPUT OUTPUT.png
// Renders a recording (".dra", ".txt" or a stored favourite ".fav") as the player shows it.
// Exit 0 on success, 2 when the recording is bad, 1 on any other failure.

#include "devtools/tutorial-render/TutorialRender.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// The tool says what went wrong in one line of its own; the libraries' chatter stays out of it.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders a drawing-tutorial recording to a PNG image."));
    parser.addHelpOption();
    const QCommandLineOption step(QStringLiteral("step"),
                                  QStringLiteral("Draw up to the end of step N (1 is the first)."),
                                  QStringLiteral("N"));
    const QCommandLineOption brushes(QStringLiteral("brushes"),
                                     QStringLiteral("Read brush images from DIR."),
                                     QStringLiteral("DIR"));
    parser.addOption(step);
    parser.addOption(brushes);
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The recording."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral("The PNG to write."));
    parser.process(app);

    QTextStream err(stderr);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2) {
        err << "usage: tutorial-render [--step N] [--brushes DIR] INPUT OUTPUT.png\n";
        return 1;
    }
    devtools::TutorialRender::Options options;
    if (parser.isSet(step)) {
        bool ok = false;
        const int n = parser.value(step).toInt(&ok);
        if (!ok || n < 1) {
            err << "tutorial-render: --step takes a whole number from 1\n";
            return 1;
        }
        options.step = n;
    }
    if (parser.isSet(brushes)) {
        options.brushImages = devtools::TutorialRender::brushImagesFrom(parser.value(brushes));
    }
    const auto outcome = devtools::TutorialRender::renderFile(args[0], options);
    if (!outcome.ok()) {
        err << "tutorial-render: " << QString(outcome.error).replace(u'\n', u' ') << "\n";
        return outcome.badRecording ? 2 : 1;
    }
    if (!outcome.image.save(args[1], "PNG")) {
        err << "tutorial-render: cannot write " << args[1] << "\n";
        return 1;
    }
    return 0;
}
