/*
 * Turns a recording into its short text form and refuses what that form cannot hold. write checks
 * the tools one after another, builds the long text of tools and points, works out the step
 * entries and then shortens both values with compress. One running point count serves as the
 * clock: tool starts, point times and the end time are all measured against it. Before step
 * entries go out, readSteps replays a reader's decoding, and the result must equal the recording's
 * own step ends.
 */
#include "devtools/writers/TxtWriter.h"

#include "drawing/ToolNames.h"

#include <cmath>

namespace devtools {

using drawing::ToolNames;
using platform::core::Result;

namespace {

// Zero passes and NaN, infinities and negatives do not, so a caller that needs at least 1 checks
// that itself.
bool isWhole(double value)
{
    return std::isfinite(value) && value >= 0 && std::floor(value) == value;
}

QString wholeNumber(double value)
{
    // Going through an integer avoids the six-digit default for doubles, which would turn 1234567
    // into 1.23457e+06.
    return QString::number(qint64(value));
}

// Opacity in whole percent, when the value is one.
std::optional<int> percent(double alpha)
{
    // The product can miss the whole number slightly: 0.07 * 100 gives 7.000000000000001, so it is
    // rounded first.
    const double scaled = alpha * 100;
    const double rounded = std::round(scaled);
    // The last test demands that dividing by 100 gives back the very same double, as a reader
    // would compute it. 0.07 yields 7, while 0.125 scales to 12.5 and is refused; NaN fails here
    // too, since it equals nothing.
    if (rounded < 0 || rounded > 100 || std::abs(scaled - rounded) > 1e-9 ||
        rounded / 100 != alpha) {
        return std::nullopt;
    }
    return int(rounded);
}

Result<QString> refuse(int index, const QString& why)
{
    return Result<QString>::failure(QStringLiteral("Tool %1: %2").arg(index).arg(why));
}

} // namespace

// Scans from left to right and takes the first pair that fits, so 112 becomes 1D: 11 is odd, the 1
// is copied, and 12 is D. The input must hold no capital letters of its own, because expand would
// read them as code; the hexadecimal colours are therefore written in lower case.
QString TxtWriter::compress(QStringView expanded)
{
    QString out;
    out.reserve(expanded.size());
    for (qsizetype i = 0; i < expanded.size();) {
        if (expanded.mid(i).startsWith(u",0x")) {
            out += u'A';
            i += 3;
            continue;
        }
        if (expanded.mid(i).startsWith(u"| ")) {
            out += u'B';
            i += 2;
            continue;
        }
        if (i + 1 < expanded.size() && expanded[i].isDigit() && expanded[i + 1].isDigit()) {
            const int value = expanded[i].digitValue() * 10 + expanded[i + 1].digitValue();
            if (value >= 10 && value <= 56 && value % 2 == 0) {
                out += QChar(u'C' + (value - 10) / 2);
                i += 2;
                continue;
            }
        }
        out += expanded[i];
        ++i;
    }
    return out;
}

QString TxtWriter::expand(QStringView compressed)
{
    QString out;
    out.reserve(compressed.size() * 2);
    for (QChar c : compressed) {
        if (c == u'A') {
            out += QStringLiteral(",0x");
        } else if (c == u'B') {
            out += QStringLiteral("| ");
        } else if (c >= u'C' && c <= u'Z') {
            // C is two places after A and gives 2 * 2 + 6 = 10; Z gives 2 * 25 + 6 = 56.
            out += QString::number(2 * (c.unicode() - u'A') + 6);
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<double> TxtWriter::readSteps(const std::vector<double>& entries,
                                         const std::vector<double>& arrTimeTool, double endTime)
{
    std::vector<double> p = entries;
    const auto n = static_cast<std::ptrdiff_t>(arrTimeTool.size());
    if (p.empty()) {
        return p;
    }
    // For each tool, just the first entry inside its window loses the tool's index. The last two
    // tools have no upper bound, which also keeps the read of the next start inside the array.
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        const double low = arrTimeTool[std::size_t(i)] + double(i);
        const bool open = i >= n - 2;
        const double high = open ? 0 : arrTimeTool[std::size_t(i + 1)] + double(i);
        for (double& value : p) {
            if (value >= low && (open || value < high)) {
                value -= double(i);
                break;
            }
        }
    }
    // The end time closes the list: it replaces a last entry that lies beyond it and is appended
    // otherwise.
    if (p.back() > endTime) {
        p.back() = endTime;
    } else {
        p.push_back(endTime);
    }
    return p;
}

Result<QString> TxtWriter::write(const Recording& recording)
{
    const auto& tools = recording.arrTool;
    if (tools.empty() || tools.size() != recording.arrDraw.size() ||
        tools.size() != recording.arrTimeTool.size()) {
        return Result<QString>::failure(QStringLiteral("A recording needs tools with item lists"));
    }

    QString data;
    double maxX = 0;
    double maxY = 0;
    // Counts the points written so far, over all tools; it is both the time the next point must
    // have and the start the next tool must have.
    double time = 0;
    for (std::size_t k = 0; k < tools.size(); ++k) {
        const auto& tool = tools[k];
        const int index = int(k);
        QString kind;
        QString marker;
        if (tool.name == ToolNames::DRAW) {
            kind = QStringLiteral("l");
        } else if (tool.name == ToolNames::LINE) {
            // Shares the kind letter with the pen, so the trailing marker alone tells the two
            // apart.
            kind = QStringLiteral("l");
            marker = QStringLiteral(",l");
        } else if (tool.name == ToolNames::FILL_OLD) {
            kind = QStringLiteral("f");
        } else if (tool.name == ToolNames::AIR) {
            kind = QStringLiteral("a");
        } else {
            return refuse(index, QStringLiteral("%1 has no text form").arg(tool.name));
        }
        const auto alpha = percent(tool.alphaLine);
        const bool fill = tool.name == ToolNames::FILL_OLD || tool.name == ToolNames::AIR;
        if (tool.holst != QStringLiteral("Drawing") || tool.alphaHolst1 != 1 ||
            tool.alphaHolst2 != 1 || tool.typeLine != 0 || tool.posBrush != 0) {
            return refuse(index, QStringLiteral("only the drawing layer at full opacity"));
        }
        // The text has one colour field of six hexadecimal digits, hence the upper limit and the
        // demand that both colours agree.
        if (!isWhole(tool.pxLine) || tool.pxLine < 1 || !isWhole(tool.lineColor) ||
            tool.lineColor > 0xffffff || tool.bgColor != tool.lineColor || !alpha) {
            return refuse(index, QStringLiteral("width, colour or opacity cannot be spelt"));
        }
        // Neither value is written out, so each must equal what follows from the kind, opacity and
        // width.
        if (tool.alphaBg != (fill ? tool.alphaLine : 0) ||
            tool.sizeAirSmugleBrush != (tool.name == ToolNames::AIR ? tool.pxLine : 0)) {
            return refuse(index, QStringLiteral("fill opacity or airbrush size is not derived"));
        }
        if (recording.arrTimeTool[k] != time) {
            return refuse(index, QStringLiteral("start time is not the point count"));
        }
        const auto& list = recording.arrDraw[k];
        if (!list.points || list.states) {
            return refuse(index, QStringLiteral("items are no points"));
        }
        if (!data.isEmpty()) {
            data += QStringLiteral("| ");
        }
        // A pen 10 wide in 0xff0000 at full opacity reads 10,0xff0000,l,100 here and CAff0000,l,C0
        // once compressed.
        data += wholeNumber(tool.pxLine) + QStringLiteral(",0x") +
                QStringLiteral("%1").arg(qint64(tool.lineColor), 6, 16, QChar(u'0')) + u',' + kind +
                u',' + QString::number(*alpha) + marker;
        for (const auto& point : *list.points) {
            if (point.time != time || point.x < 1 || point.y < 1) {
                return refuse(index, QStringLiteral("points must run on in time, at 1 or more"));
            }
            data +=
                QStringLiteral("| ") + QString::number(point.x) + u',' + QString::number(point.y);
            maxX = std::max(maxX, double(point.x));
            maxY = std::max(maxY, double(point.y));
            time += 1;
        }
    }
    // A tool without points may stand earlier in the list, but not at its end.
    if (time == 0 || recording.arrDraw.back().isEmpty()) {
        return Result<QString>::failure(QStringLiteral("The last tool needs points"));
    }
    // The two maxima may come from different points; a largest x of 317 calls for a width of 320.
    if (recording.width != maxX + 3 || recording.height != maxY + 3) {
        return Result<QString>::failure(
            QStringLiteral("The canvas must be 3 pixels past the farthest point"));
    }

    // Step ends travel with the index of their tool added, as the reader takes it off again;
    // the end time itself is implied.
    const double endTime = time - 1;
    std::vector<double> entries;
    const auto& starts = recording.arrTimeTool;
    for (std::size_t s = 0; s < recording.arrPoint.size(); ++s) {
        const double end = recording.arrPoint[s];
        // A final step end equal to the end time is left out, because readSteps adds it back.
        if (end == endTime && s + 1 == recording.arrPoint.size()) {
            break;
        }
        std::size_t tool = 0;
        // Finds the last tool that has started by this step end; of tools sharing a start, the
        // later one wins.
        while (tool + 1 < starts.size() && starts[tool + 1] <= end) {
            ++tool;
        }
        entries.push_back(end + double(tool));
    }
    QString steps;
    if (!recording.arrPoint.empty()) {
        // Two step ends in one later tool show why this is needed: starts 0 and 4 with ends 5, 7,
        // 9 give entries 6 and 8, which read back as 5, 8, 9 and are refused.
        if (readSteps(entries, starts, endTime) != recording.arrPoint) {
            return Result<QString>::failure(
                QStringLiteral("These step ends do not survive the text form"));
        }
        if (entries.empty()) {
            return Result<QString>::failure(
                QStringLiteral("A step list needs a step before the end"));
        }
        // Entries are written one higher and twice over: starts 0, 4, 8 with step ends 3, 7, 11
        // give entries 3 and 8, spelt 4||4,9||9, in the text.
        for (double entry : entries) {
            const QString value = wholeNumber(entry + 1);
            steps += value + QStringLiteral("||") + value + u',';
        }
    }

    QString text = QStringLiteral("data=_") + compress(data);
    if (!steps.isEmpty()) {
        text += QStringLiteral("&stepdata=___") + compress(steps);
    }
    return text;
}

} // namespace devtools
