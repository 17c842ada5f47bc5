// catalogue-server --root DIR [--port N] [--api-key KEY] [--log-requests]
// Serves a catalogue folder on 127.0.0.1 and prints "listening on http://127.0.0.1:PORT" once
// ready.

#include "Catalogue.h"
#include "CatalogueServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Flushes after each line, because output to a pipe or file is otherwise buffered and a program
// waiting for the ready line would not see it.
void printLine(FILE* stream, const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

} // namespace

// Returns 2 for a missing root, a bad port or no API key, and 1 when the catalogue does not load
// or the port cannot be opened.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("catalogue-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a catalogue folder as the catalogue web site on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(
        QStringLiteral("root"), QStringLiteral("The catalogue folder."), QStringLiteral("DIR"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on; 0 picks a free one."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption keyOption(
        QStringLiteral("api-key"),
        QStringLiteral("The API key that token.php accepts (else $TUTORIALS_API_KEY, else the "
                       "catalogue's own)."),
        QStringLiteral("KEY"));
    const QCommandLineOption logOption(
        QStringLiteral("log-requests"),
        QStringLiteral("Print one JSON line per request (key and token values masked)."));
    parser.addOptions({rootOption, portOption, keyOption, logOption});
    // Ends the process itself on --help or an unknown option, so the checks below see only a
    // command line that parsed.
    parser.process(app);

    if (!parser.isSet(rootOption)) {
        printLine(stderr, QStringLiteral("catalogue-server: --root DIR is required"));
        return 2;
    }
    bool portOk = false;
    // Text and negative numbers fail the conversion. The upper bound matters for the later cast to
    // quint16: 65536 would wrap to 0 and silently pick a free port.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        printLine(stderr, QStringLiteral("catalogue-server: --port must be 0 to 65535"));
        return 2;
    }

    QString error;
    auto catalogue = catalogueserver::Catalogue::load(parser.value(rootOption), &error);
    if (!catalogue) {
        printLine(stderr, QStringLiteral("catalogue-server: ") + error);
        return 1;
    }
    // An empty value counts as not given at each stage, so --api-key "" falls through to the
    // environment and then to the catalogue.
    QString apiKey = parser.value(keyOption);
    if (apiKey.isEmpty()) {
        apiKey = qEnvironmentVariable("TUTORIALS_API_KEY");
    }
    if (apiKey.isEmpty()) {
        // The catalogue is moved into the server further down, so its key has to be read before
        // that.
        apiKey = catalogue->apiKey();
    }
    if (apiKey.isEmpty()) {
        printLine(stderr, QStringLiteral("catalogue-server: no API key (give --api-key, set "
                                         "TUTORIALS_API_KEY or \"api_key\" in catalogue.json)"));
        return 2;
    }

    catalogueserver::CatalogueServer server(std::move(*catalogue), apiKey);
    if (parser.isSet(logOption)) {
        server.setRequestLogger([](const QString& line) { printLine(stdout, line); });
    }
    if (server.listen(quint16(port)) == 0) {
        printLine(stderr,
                  QStringLiteral("catalogue-server: cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    // Printed only after listen() has succeeded, since origin() is valid from then on; with port 0
    // this line tells the caller which port was chosen.
    printLine(stdout, QStringLiteral("listening on ") + server.origin());
    return app.exec();
}
