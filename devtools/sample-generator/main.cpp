// sample-generator SOURCE_DIR OUT_DIR
// Writes OUT_DIR/samples/ and OUT_DIR/assets/offline/ from the sample scripts, taking the brush
// list from SOURCE_DIR/assets/brush.xml. Run with both set to the source tree to refresh the
// committed files.

#include "devtools/sample-generator/SampleGenerator.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) {
        err << "usage: sample-generator SOURCE_DIR OUT_DIR\n";
        return 1;
    }
    const auto done = devtools::SampleGenerator::generate(args[0], args[1]);
    if (!done) {
        err << "sample-generator: " << done.error() << "\n";
        return 1;
    }
    return 0;
}
