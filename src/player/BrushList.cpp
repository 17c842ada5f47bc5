/*
 * Turns an XML document into a list of addresses, each a given folder followed by the text of one
 * child of the root. The app's own list is located first, then read from disk and passed to the
 * parser. Nothing is kept between calls, and a failure gives up the whole list, not a shortened
 * one.
 */
#include "player/BrushList.h"

#include "platform/device/Runtime.h"
#include "shell/Constants.h"

#include <QFile>
#include <QXmlStreamReader>

namespace player {

using platform::core::Result;

namespace {

const QString kInstrument = QStringLiteral("instrument");

} // namespace

Result<QStringList> BrushList::read(QByteArrayView xml, const QString& path)
{
    if (xml.size() > MAX_FILE_BYTES) {
        return Result<QStringList>::failure(FILE_NAME + QStringLiteral(" is too large"));
    }
    // fromRawData copies nothing, so the caller's bytes must stay alive until this call returns.
    QXmlStreamReader reader(QByteArray::fromRawData(xml.data(), xml.size()));
    QStringList arrBrush;
    int depth = 0;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        // Stopping at the DTD token keeps entities it declares from being expanded in later text.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            return Result<QStringList>::failure(FILE_NAME +
                                                QStringLiteral(" must not declare a DTD"));
        }
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                sawRoot = true;
            }
            // depth counts the open elements, so 1 means a direct child of the root.
            if (depth == 1 && reader.name() == kInstrument) {
                if (arrBrush.size() >= MAX_ENTRIES) {
                    return Result<QStringList>::failure(FILE_NAME +
                                                        QStringLiteral(" lists too many brushes"));
                }
                const QString text =
                    reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                if (reader.hasError()) {
                    break;
                }
                // An empty element still adds an entry, the bare path, which keeps the indexes
                // after it right.
                arrBrush << path + text;
                continue; // readElementText consumed the end element
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (reader.hasError()) {
        return Result<QStringList>::failure(
            QStringLiteral("%1 is not well-formed XML (line %2: %3)")
                .arg(FILE_NAME)
                .arg(reader.lineNumber())
                .arg(reader.errorString()));
    }
    if (!sawRoot) {
        return Result<QStringList>::failure(FILE_NAME + QStringLiteral(" has no root element"));
    }
    return arrBrush;
}

Result<QStringList> BrushList::readFile(const QString& filePath, const QString& path)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<QStringList>::failure(
            QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    }
    if (file.size() > MAX_FILE_BYTES) {
        return Result<QStringList>::failure(FILE_NAME + QStringLiteral(" is too large"));
    }
    // Asking for one byte beyond the cap lets read() refuse a file that grew after the size check.
    const QByteArray xml = file.read(MAX_FILE_BYTES + 1);
    return read(xml, path);
}

Result<QStringList> BrushList::readAppList()
{
    return readFile(appListFile(), shell::Constants::PATH());
}

QString BrushList::appListFile()
{
    return platform::device::Runtime::instance().applicationFile(QStringLiteral("assets/") +
                                                                 FILE_NAME);
}

} // namespace player
