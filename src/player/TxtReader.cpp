#include "player/TxtReader.h"

#include "drawing/ToolNames.h"
#include "drawing/TypeDrawAll.h"

#include <QByteArray>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace player {

using platform::core::Result;

namespace {

const QString kDataKey = QStringLiteral("data=");
const QString kStepKey = QStringLiteral("stepdata=");
// The values begin this far after the start of their keys.
constexpr qsizetype kDataOffset = 6;
constexpr qsizetype kStepOffset = 12;
const QString kDrawingLayer = QStringLiteral("Drawing");

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Decimal syntax: [sign] (digits [. digits] | . digits) [e [sign] digits], or Infinity.
bool isDecimal(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        ++i;
    }
    if (s.mid(i) == u"Infinity") {
        return true;
    }
    qsizetype digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            ++i;
        }
        qsizetype exponent = 0;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == n;
}

// The fields of one record split at ",": the first five and the count.
struct Fields {
    std::array<QStringView, 5> at;
    qsizetype count = 0;

    explicit Fields(QStringView record)
    {
        qsizetype start = 0;
        for (;;) {
            const qsizetype comma = record.indexOf(u',', start);
            const qsizetype end = comma < 0 ? record.size() : comma;
            if (count < qsizetype(at.size())) {
                at[std::size_t(count)] = record.sliced(start, end - start);
            }
            ++count;
            if (comma < 0) {
                break;
            }
            start = comma + 1;
        }
    }
    // A field the record does not have reads as NaN, as an absent value does.
    double number(qsizetype i) const
    {
        return i < count ? TxtReader::readNumber(at[std::size_t(i)]) : kNaN;
    }
};

} // namespace

// One parse: the expanded records ("|"-separated) and everything built from them.
struct TxtReader::Parse {
    QString records;
    qsizetype recordCount = 0;
    qsizetype position = 0; // records read
    qsizetype cursor = 0;   // index in records of the next record
    qsizetype batchEnd = 0;
    std::uint32_t pointCount = 0;
    double maxX = 0;
    double maxY = 0;
    std::vector<drawing::TypeTool> arrTool;
    std::vector<std::shared_ptr<drawing::Points>> arrDraw;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;
    bool emptyWidth = false;
    QString failure;
};

TxtReader::TxtReader(platform::timing::Scheduler& scheduler)
    : m_batchTimer(scheduler), m_completeTimer(scheduler)
{
    m_batchTimer.setDelay(BATCH_PERIOD_MS);
    m_batchTimer.setRepeating(false);
    m_batchTimer.setCallback([this] { timerComplete(); });
    m_completeTimer.setDelay(HAND_OVER_DELAY_MS);
    m_completeTimer.setRepeating(false);
    m_completeTimer.setCallback([this] { completeCreateXml(); });
}

TxtReader::~TxtReader() = default;

QString TxtReader::RMDuncompress(QStringView text)
{
    QString out;
    out.reserve(text.size() + text.size() / 2);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'A') {
            out += QLatin1String(",0x");
        } else if (u == u'B') {
            out += QLatin1String("| ");
        } else if (u >= u'C' && u <= u'Z') {
            // C is 10, each later letter two more.
            const int value = 2 * (u - u'A') + 6;
            out += QChar(u'0' + value / 10);
            out += QChar(u'0' + value % 10);
        } else {
            out += c;
        }
    }
    return out;
}

double TxtReader::readNumber(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    const QStringView s = text.sliced(begin, end - begin);
    if (s.isEmpty()) {
        return 0;
    }
    if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        double value = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            const int digit = hexDigit(s[i]);
            if (digit < 0) {
                return kNaN;
            }
            value = value * 16 + digit;
        }
        return value;
    }
    if (!isDecimal(s)) {
        return kNaN;
    }
    if (s.endsWith(u"Infinity")) {
        return s.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
    }
    const QByteArray latin = s.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

Result<std::vector<double>> TxtReader::stepEndTimes(QStringView steps)
{
    std::vector<double> arrPoint;
    if (steps.isEmpty()) {
        return arrPoint;
    }
    // Every entry but the part after the last ",".
    qsizetype start = 0;
    bool first = true;
    for (qsizetype comma = steps.indexOf(u','); comma >= 0; comma = steps.indexOf(u',', start)) {
        const QStringView entry = steps.sliced(start, comma - start);
        start = comma + 1;
        const qsizetype bars = entry.indexOf(u"||");
        const QStringView firstText = bars < 0 ? entry : entry.first(bars);
        const double firstValue = readNumber(firstText);
        double second = kNaN;
        if (bars >= 0) {
            const QStringView rest = entry.sliced(bars + 2);
            const qsizetype more = rest.indexOf(u"||");
            second = readNumber(more < 0 ? rest : rest.first(more));
        }
        double value;
        if (first) {
            value = firstValue - 1;
            first = false;
        } else if (!arrPoint.empty() && arrPoint.back() == second) {
            continue;
        } else {
            value = second - 1;
        }
        if (!std::isfinite(value)) {
            return Result<std::vector<double>>::failure(
                QStringLiteral("the step entry \"%1\" is not a pair of numbers")
                    .arg(entry.left(40).toString()));
        }
        arrPoint.push_back(value);
    }
    return arrPoint;
}

void TxtReader::correctStepTimes(const std::vector<double>& arrTimeTool,
                                 std::vector<double>& arrPoint, double lastTime)
{
    if (arrPoint.empty()) {
        return;
    }
    const std::size_t n = arrTimeTool.size();
    for (std::size_t i = 0; i < n; ++i) {
        const double offset = double(i);
        const double low = arrTimeTool[i] + offset;
        // The last two tools have no upper bound.
        const bool bounded = i + 2 < n;
        const double high = bounded ? arrTimeTool[i + 1] + offset : 0;
        for (double& p : arrPoint) {
            if (p >= low && (!bounded || p < high)) {
                p -= offset;
                break;
            }
        }
    }
    if (arrPoint.back() > lastTime) {
        arrPoint.back() = lastTime;
    } else {
        arrPoint.push_back(lastTime);
    }
}

void TxtReader::processStr(const QString& text)
{
    stop();
    currentStr = text;
    if (text.size() > MAX_TEXT_LENGTH) {
        fail(QStringLiteral("the recording is longer than %1 characters").arg(MAX_TEXT_LENGTH));
        return;
    }
    QString steps;
    const qsizetype stepKey = text.indexOf(kStepKey);
    if (stepKey >= 0) {
        const qsizetype begin = std::min(text.size(), stepKey + kStepOffset);
        steps = RMDuncompress(QStringView(text).sliced(begin));
    }
    const qsizetype dataKey = text.indexOf(kDataKey);
    if (dataKey < 0) {
        fail(QStringLiteral("the recording has no \"data=\""));
        return;
    }
    const qsizetype begin = std::min(text.size(), dataKey + kDataOffset);
    qsizetype end = text.indexOf(u'&', begin);
    if (end < 0) {
        end = text.size();
    }
    startOldFile(RMDuncompress(QStringView(text).sliced(begin, end - begin)), steps);
}

void TxtReader::startOldFile(const QString& data, const QString& steps)
{
    stop();
    auto arrPoint = stepEndTimes(steps);
    if (!arrPoint) {
        fail(arrPoint.error());
        return;
    }
    auto parse = std::make_unique<Parse>();
    parse->arrPoint = std::move(*arrPoint);

    // "| " becomes "|", then every other space "|": one pass.
    parse->records.reserve(data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data[i];
        if (c == u'|') {
            parse->records += c;
            if (i + 1 < data.size() && data[i + 1] == u' ') {
                ++i;
            }
        } else if (c == u' ') {
            parse->records += u'|';
        } else {
            parse->records += c;
        }
    }
    parse->recordCount = parse->records.count(u'|') + 1;
    parse->batchEnd = std::min<qsizetype>(BATCH_SIZE, parse->recordCount);
    m_parse = std::move(parse);
    m_batchTimer.start();
}

void TxtReader::stop()
{
    m_batchTimer.stop();
    m_completeTimer.stop();
    m_parse.reset();
}

bool TxtReader::isParsing() const
{
    return m_parse != nullptr;
}

void TxtReader::timerComplete()
{
    m_batchTimer.stop();
    if (!m_parse) {
        return;
    }
    Parse& parse = *m_parse;
    while (parse.position < parse.batchEnd) {
        qsizetype bar = parse.records.indexOf(u'|', parse.cursor);
        if (bar < 0) {
            bar = parse.records.size();
        }
        const QStringView record =
            QStringView(parse.records).sliced(parse.cursor, bar - parse.cursor);
        parse.cursor = bar + 1;
        ++parse.position;
        if (!readRecord(record)) {
            const QString message = parse.failure; // fail() drops the parse
            fail(message);
            return;
        }
    }
    if (parse.batchEnd >= parse.recordCount) {
        m_completeTimer.start();
        return;
    }
    parse.batchEnd = std::min<qsizetype>(parse.batchEnd + BATCH_SIZE, parse.recordCount);
    m_batchTimer.start();
}

bool TxtReader::readRecord(QStringView record)
{
    Parse& parse = *m_parse;
    if (record.isEmpty()) {
        return true;
    }
    const Fields fields(record);
    if (fields.count > 2) {
        double width;
        if (fields.at[0].isEmpty()) {
            width = 1;
            parse.emptyWidth = true;
        } else {
            width = readNumber(fields.at[0]);
        }
        const double colour = fields.number(1);
        const double alpha = fields.number(3) / 100;
        const QStringView kind = fields.at[2];
        QString name;
        double alphaBg = 0;
        double size = 0;
        if (kind == u"l") {
            name = fields.count > 4 && fields.at[4] == u"l" ? drawing::ToolNames::LINE
                                                            : drawing::ToolNames::DRAW;
        } else if (kind == u"f") {
            name = drawing::ToolNames::FILL_OLD;
            alphaBg = alpha;
        } else if (kind == u"a") {
            name = drawing::ToolNames::AIR;
            alphaBg = alpha;
            size = width;
        } else {
            // No tool: the points that follow join the tool before.
            return true;
        }
        parse.arrTool.emplace_back(kDrawingLayer, name, width, colour, colour, alpha, alphaBg, size,
                                   0, 1, 1, 0);
        parse.arrDraw.push_back(std::make_shared<drawing::Points>());
        parse.arrTimeTool.push_back(double(parse.pointCount));
        return true;
    }
    const bool isPoint = !fields.at[0].isEmpty() && (fields.count == 1 || !fields.at[1].isEmpty());
    if (!isPoint) {
        return true;
    }
    if (parse.arrTool.empty()) {
        parse.failure = QStringLiteral("a point comes before the first tool");
        return false;
    }
    double x = fields.number(0);
    double y = fields.number(1);
    // Raised to at least 1, never lowered; NaN stays (and is stored as 0).
    if (x < 1) {
        x = 1;
    }
    if (y < 1) {
        y = 1;
    }
    if (x > parse.maxX) {
        parse.maxX = x;
    }
    if (y > parse.maxY) {
        parse.maxY = y;
    }
    parse.arrDraw.back()->push_back(
        std::make_shared<drawing::TypeDrawAll>(double(parse.pointCount), x, y));
    ++parse.pointCount;
    return true;
}

void TxtReader::completeCreateXml()
{
    m_completeTimer.stop();
    if (!m_parse) {
        return;
    }
    std::unique_ptr<Parse> parse = std::move(m_parse);
    if (parse->arrTool.empty()) {
        fail(QStringLiteral("the recording has no tool"));
        return;
    }
    if (parse->arrDraw.back()->empty()) {
        fail(QStringLiteral("the last tool of the recording has no point"));
        return;
    }
    const double lastTime = parse->arrDraw.back()->back()->time;
    correctStepTimes(parse->arrTimeTool, parse->arrPoint, lastTime);
    // An empty width takes the second tool's width for the first (with one tool, there is
    // none to take).
    if (parse->emptyWidth && parse->arrTool.size() > 1) {
        parse->arrTool[0].pxLine = parse->arrTool[1].pxLine;
    }

    DecodedRecording recording;
    recording.width = parse->maxX + 3;
    recording.height = parse->maxY + 3;
    if (!RecordingLimits::isCanvasSizeValid(recording.width, recording.height)) {
        fail(QStringLiteral("the canvas size %1 × %2 is not usable")
                 .arg(recording.width)
                 .arg(recording.height));
        return;
    }
    recording.fileType = FILE_TYPE;
    recording.arrTool = std::move(parse->arrTool);
    recording.arrDraw.reserve(parse->arrDraw.size());
    for (auto& list : parse->arrDraw) {
        recording.arrDraw.emplace_back(drawing::PointsPtr(std::move(list)));
    }
    recording.arrTimeTool = std::move(parse->arrTimeTool);
    recording.arrPoint = std::move(parse->arrPoint);
    parse.reset();

    tutorialLoaded = true;
    if (m_onLoaded) {
        const LoadedCallback callback = m_onLoaded; // may destroy this reader
        callback(std::move(recording));
    }
}

void TxtReader::fail(const QString& message)
{
    stop();
    if (m_onFailed) {
        const FailedCallback callback = m_onFailed; // may destroy this reader
        callback(message);
    }
}

} // namespace player
