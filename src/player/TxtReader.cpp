#include "player/TxtReader.h"

#include "drawing/ToolNames.h"
#include "drawing/TypeDrawAll.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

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
// Stands for a character past ASCII once the text is read as bytes: it is part of no number,
// no kind and no separator, as every such character is.
constexpr char kOtherCharacter = '\x80';

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The byte a character of the text is read as.
char byteOf(char16_t c)
{
    return c < 0x80 ? char(c) : kOtherCharacter;
}

// The letter code of one upper-case letter A … Z, written to out; returns its length.
int expandLetter(char16_t c, char* out)
{
    if (c == u'A') {
        out[0] = ',';
        out[1] = '0';
        out[2] = 'x';
        return 3;
    }
    if (c == u'B') {
        out[0] = '|';
        out[1] = ' ';
        return 2;
    }
    // C is 10, each later letter two more.
    const int value = 2 * (c - u'A') + 6;
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
    return 2;
}

bool isLetter(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// The ASCII characters that end a record or stand for more than themselves, with the letter
// code still to expand and without.
constexpr std::array<bool, 128> specialCharacters(bool expand)
{
    std::array<bool, 128> special{};
    special['|'] = true;
    special[' '] = true;
    if (expand) {
        for (char c = 'A'; c <= 'Z'; ++c) {
            special[std::size_t(c)] = true;
        }
    }
    return special;
}
constexpr std::array<bool, 128> kSpecialExpanding = specialCharacters(true);
constexpr std::array<bool, 128> kSpecialPlain = specialCharacters(false);

// Decimal syntax: [sign] (digits [. digits] | . digits) [e [sign] digits], or Infinity.
bool isDecimal(std::string_view s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    if (s.substr(i) == "Infinity") {
        return true;
    }
    std::size_t digits = 0;
    while (i < n && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            ++i;
        }
        std::size_t exponent = 0;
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

// A whole number of at most 15 digits with an optional sign: every such number is exact in a
// double, so it is read digit by digit. Nothing when the text is anything else.
std::optional<double> shortWholeNumber(std::string_view s)
{
    std::size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative || s[0] == '+') {
        i = 1;
    }
    const std::size_t digits = s.size() - i;
    if (digits == 0 || digits > 15) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -double(value) : double(value);
}

// The fields of one record split at ",": the first five and the count.
struct Fields {
    std::array<std::string_view, 5> at;
    std::size_t count = 0;

    explicit Fields(std::string_view record)
    {
        // Records are short: a plain loop beats a search call per field.
        const char* const data = record.data();
        const std::size_t size = record.size();
        std::size_t start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == ',') {
                add(std::string_view(data + start, i - start));
                start = i + 1;
            }
        }
        add(std::string_view(data + start, size - start));
    }
    void add(std::string_view field)
    {
        if (count < at.size()) {
            at[count] = field;
        }
        ++count;
    }
    // A field the record does not have reads as NaN, as an absent value does.
    double number(std::size_t i) const { return i < count ? TxtReader::readNumber(at[i]) : kNaN; }
};

// Calls entry() with each ","-separated entry of a step value but the part after the last
// ",", expanding the letter code on the way when expand is set; stops when entry() returns
// false.
template <typename Entry> void forEachStepEntry(QStringView value, bool expand, Entry&& entry)
{
    std::string buffer;
    char expanded[3];
    for (const QChar qc : value) {
        const char16_t c = qc.unicode();
        int count = 1;
        if (expand && isLetter(c)) {
            count = expandLetter(c, expanded);
        } else {
            expanded[0] = byteOf(c);
        }
        for (int k = 0; k < count; ++k) {
            if (expanded[k] != ',') {
                buffer.push_back(expanded[k]);
                continue;
            }
            if (!entry(std::string_view(buffer))) {
                return;
            }
            buffer.clear();
        }
    }
}

Result<std::vector<double>> stepEndTimesOf(QStringView steps, bool expand)
{
    std::vector<double> arrPoint;
    bool first = true;
    QString failure;
    forEachStepEntry(steps, expand, [&](std::string_view entry) {
        const std::size_t bars = entry.find("||");
        const std::string_view firstText =
            bars == std::string_view::npos ? entry : entry.substr(0, bars);
        const double firstValue = TxtReader::readNumber(firstText);
        double second = kNaN;
        if (bars != std::string_view::npos) {
            const std::string_view rest = entry.substr(bars + 2);
            second = TxtReader::readNumber(rest.substr(0, rest.find("||")));
        }
        double value;
        if (first) {
            value = firstValue - 1;
            first = false;
        } else if (!arrPoint.empty() && arrPoint.back() == second) {
            return true;
        } else {
            value = second - 1;
        }
        if (!std::isfinite(value)) {
            const std::string_view shown = entry.substr(0, 40);
            failure = QStringLiteral("the step entry \"%1\" is not a pair of numbers")
                          .arg(QString::fromLatin1(shown.data(), qsizetype(shown.size())));
            return false;
        }
        arrPoint.push_back(value);
        return true;
    });
    if (!failure.isNull()) {
        return Result<std::vector<double>>::failure(failure);
    }
    return arrPoint;
}

} // namespace

// One parse: where its records come from and everything built from them.
struct TxtReader::Parse {
    QString source;                                    // the text the records are read from
    qsizetype begin = 0;                               // the start of the data value in source
    qsizetype cursor = 0;                              // the next character of source to read
    qsizetype end = 0;                                 // the end of the data value in source
    bool expand = true;                                // the letter code is still to be expanded
    bool read = false;                                 // the last record has been read
    std::vector<char> buffer = std::vector<char>(256); // the expanded record last read
    std::size_t recordLength = 0;
    std::uint32_t pointCount = 0;
    double maxX = 0;
    double maxY = 0;
    std::vector<drawing::TypeTool> arrTool;
    std::vector<std::shared_ptr<drawing::Points>> arrDraw;
    // The points of the last tool so far, moved to its list of their exact size when it is
    // complete; the room they grew in serves the next tool.
    std::vector<drawing::TypeDrawAll> collected;
    std::vector<double> arrTimeTool;
    std::vector<double> arrPoint;
    bool emptyWidth = false;
    QString failure;

    std::string_view record() const { return {buffer.data(), recordLength}; }

    // How much of the data value has been read, in percent rounded up.
    int percentRead() const
    {
        if (read || end <= begin) {
            return 100;
        }
        return int(std::ceil(double(cursor - begin) * 100 / double(end - begin)));
    }

    // Reads the next record into the buffer, expanding the letter code on the way. "| " is one
    // separator and so is every other "|" or space; B stands for "| ". Sets `read` at the end.
    // False for a record longer than MAX_RECORD_LENGTH (the failure is set).
    bool nextRecord()
    {
        const auto* text = reinterpret_cast<const char16_t*>(source.constData());
        const std::array<bool, 128>& special = expand ? kSpecialExpanding : kSpecialPlain;
        qsizetype i = cursor;
        char* out = buffer.data();
        // Room for one more expanded letter at any point of the loop.
        char* limit = out + buffer.size() - 3;
        while (i < end) {
            if (out > limit) {
                const std::size_t used = std::size_t(out - buffer.data());
                if (used > MAX_RECORD_LENGTH) {
                    return tooLong();
                }
                buffer.resize(buffer.size() * 2);
                out = buffer.data() + used;
                limit = buffer.data() + buffer.size() - 3;
            }
            const char16_t c = text[i++];
            if (c >= 0x80) {
                *out++ = kOtherCharacter;
                continue;
            }
            if (!special[c]) {
                *out++ = char(c);
                continue;
            }
            if (c == u'|' || c == u' ' || c == u'B') {
                if (c == u'|' && i < end && text[i] == u' ') {
                    ++i;
                }
                recordLength = std::size_t(out - buffer.data());
                cursor = i;
                return recordLength <= MAX_RECORD_LENGTH || tooLong();
            }
            out += expandLetter(c, out);
        }
        recordLength = std::size_t(out - buffer.data());
        cursor = i;
        read = true;
        return recordLength <= MAX_RECORD_LENGTH || tooLong();
    }

    bool tooLong()
    {
        failure = QStringLiteral("the recording has a record longer than %1 characters")
                      .arg(MAX_RECORD_LENGTH);
        return false;
    }

    // The points collected for the last tool are all there. A long list keeps the room it
    // grew in (at most as much again) rather than be copied whole within one batch.
    void closeToolList()
    {
        constexpr std::size_t kCopiedAtMost = 1 << 16;
        if (arrDraw.empty()) {
            collected.clear();
        } else if (collected.size() > kCopiedAtMost) {
            arrDraw.back() = std::make_shared<drawing::Points>(std::move(collected));
            collected = {};
        } else {
            arrDraw.back() = std::make_shared<drawing::Points>(
                std::vector<drawing::TypeDrawAll>(collected.begin(), collected.end()));
            collected.clear();
        }
    }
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
    qsizetype size = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        size += u == u'A' ? 3 : isLetter(u) ? 2 : 1;
    }
    QString out(size, Qt::Uninitialized);
    auto* to = reinterpret_cast<char16_t*>(out.data());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isLetter(u)) {
            *to++ = u;
            continue;
        }
        char expanded[3];
        const int count = expandLetter(u, expanded);
        for (int k = 0; k < count; ++k) {
            *to++ = char16_t(expanded[k]);
        }
    }
    return out;
}

double TxtReader::readNumber(QStringView text)
{
    std::string bytes;
    bytes.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        bytes.push_back(byteOf(c.unicode()));
    }
    return readNumber(std::string_view(bytes));
}

double TxtReader::readNumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    const std::string_view s = text.substr(begin, end - begin);
    if (s.empty()) {
        return 0;
    }
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int digit = hexDigit(s[i]);
            if (digit < 0) {
                return kNaN;
            }
            value = value * 16 + digit;
        }
        return value;
    }
    if (const auto whole = shortWholeNumber(s)) {
        return *whole;
    }
    if (!isDecimal(s)) {
        return kNaN;
    }
    if (s.ends_with("Infinity")) {
        return s[0] == '-' ? -std::numeric_limits<double>::infinity()
                           : std::numeric_limits<double>::infinity();
    }
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (*first == '+') {
        ++first; // from_chars takes no plus sign
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error == std::errc() && stop == last) {
        return value;
    }
    // Out of range: strtod gives the infinity or the tiny value the text stands for.
    const std::string copy(s);
    return std::strtod(copy.c_str(), nullptr);
}

Result<std::vector<double>> TxtReader::stepEndTimes(QStringView steps)
{
    return stepEndTimesOf(steps, false);
}

void TxtReader::correctStepTimes(const std::vector<double>& arrTimeTool,
                                 std::vector<double>& arrPoint, double lastTime)
{
    if (arrPoint.empty()) {
        return;
    }
    const std::size_t n = arrTimeTool.size();
    // Tools before the last two take the first step time in [start + i, next start + i).
    const std::size_t bounded = n >= 2 ? n - 2 : 0;
    const auto low = [&](std::size_t i) { return arrTimeTool[i] + double(i); };
    const auto high = [&](std::size_t i) { return arrTimeTool[i + 1] + double(i); };

    // Start times as a parse makes them (whole, not going down, well inside a double's exact
    // integers) give ranges that never overlap, and a step time shifted by one tool lies below
    // the ranges of all later ones; so each step time belongs to one tool at most, found by a
    // binary search, rather than every tool looking through every step time.
    constexpr double kExact = 1e15;
    const bool ordered =
        std::all_of(arrTimeTool.begin(), arrTimeTool.end(),
                    [](double t) { return t >= 0 && t < kExact && std::trunc(t) == t; }) &&
        std::is_sorted(arrTimeTool.begin(), arrTimeTool.end());
    if (ordered) {
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::vector<std::size_t> taken(bounded, kNone);
        for (std::size_t j = 0; j < arrPoint.size(); ++j) {
            const double p = arrPoint[j];
            // The last tool whose range starts at or below p.
            std::size_t lo = 0;
            std::size_t hi = bounded;
            while (lo < hi) {
                const std::size_t mid = lo + (hi - lo) / 2;
                if (low(mid) <= p) {
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            if (lo == 0) {
                continue;
            }
            const std::size_t i = lo - 1;
            if (p < high(i) && taken[i] == kNone) {
                taken[i] = j;
            }
        }
        for (std::size_t i = 0; i < bounded; ++i) {
            if (taken[i] != kNone) {
                arrPoint[taken[i]] -= double(i);
            }
        }
    } else {
        for (std::size_t i = 0; i < bounded; ++i) {
            for (double& p : arrPoint) {
                if (p >= low(i) && p < high(i)) {
                    p -= double(i);
                    break;
                }
            }
        }
    }
    // The last two tools have no upper bound.
    for (std::size_t i = bounded; i < n; ++i) {
        for (double& p : arrPoint) {
            if (p >= low(i)) {
                p -= double(i);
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

TxtReader::Prepared TxtReader::prepare(const QString& text)
{
    Prepared prepared;
    prepared.text = text;
    if (text.size() > MAX_TEXT_LENGTH) {
        prepared.failure =
            QStringLiteral("the recording is longer than %1 characters").arg(MAX_TEXT_LENGTH);
        return prepared;
    }
    const qsizetype dataKey = text.indexOf(kDataKey);
    if (dataKey < 0) {
        prepared.failure = QStringLiteral("the recording has no \"data=\"");
        return prepared;
    }
    const qsizetype stepKey = text.indexOf(kStepKey);
    if (stepKey >= 0) {
        const qsizetype begin = std::min(text.size(), stepKey + kStepOffset);
        auto arrPoint = stepEndTimesOf(QStringView(text).sliced(begin), true);
        if (!arrPoint) {
            prepared.failure = arrPoint.error();
            return prepared;
        }
        prepared.arrPoint = std::move(*arrPoint);
    }
    prepared.dataBegin = std::min(text.size(), dataKey + kDataOffset);
    prepared.dataEnd = text.indexOf(u'&', prepared.dataBegin);
    if (prepared.dataEnd < 0) {
        prepared.dataEnd = text.size();
    }
    return prepared;
}

void TxtReader::processStr(const QString& text)
{
    processPrepared(prepare(text));
}

void TxtReader::processStrInBackground(const QString& text)
{
    stop();
    m_prepare.start([text] { return prepare(text); },
                    [this](Prepared prepared) { processPrepared(std::move(prepared)); },
                    [text] {
                        Prepared prepared;
                        prepared.text = text;
                        prepared.failure = QStringLiteral("the recording is too large");
                        return prepared;
                    });
}

void TxtReader::processPrepared(Prepared prepared)
{
    stop();
    currentStr = prepared.text;
    if (!prepared.failure.isNull()) {
        fail(prepared.failure);
        return;
    }
    auto parse = std::make_unique<Parse>();
    parse->source = std::move(prepared.text);
    parse->begin = prepared.dataBegin;
    parse->cursor = prepared.dataBegin;
    parse->end = prepared.dataEnd;
    parse->arrPoint = std::move(prepared.arrPoint);
    startParse(std::move(parse));
}

void TxtReader::startOldFile(const QString& data, const QString& steps)
{
    stop();
    auto arrPoint = stepEndTimesOf(steps, false);
    if (!arrPoint) {
        fail(arrPoint.error());
        return;
    }
    auto parse = std::make_unique<Parse>();
    parse->source = data;
    parse->end = data.size();
    parse->expand = false;
    parse->arrPoint = std::move(*arrPoint);
    startParse(std::move(parse));
}

void TxtReader::startParse(std::unique_ptr<Parse> parse)
{
    m_parse = std::move(parse);
    m_batchTimer.start();
}

void TxtReader::stop()
{
    m_prepare.cancel();
    m_batchTimer.stop();
    m_completeTimer.stop();
    m_parse.reset();
}

bool TxtReader::isParsing() const
{
    return m_parse != nullptr || m_prepare.isRunning();
}

void TxtReader::timerComplete()
{
    m_batchTimer.stop();
    if (!m_parse) {
        return;
    }
    Parse& parse = *m_parse;
    for (int n = 0; n < BATCH_SIZE && !parse.read; ++n) {
        if (!parse.nextRecord() || !readRecord(parse.record())) {
            const QString message = parse.failure; // fail() drops the parse
            fail(message);
            return;
        }
    }
    const bool done = parse.read;
    if (m_onProgress) {
        m_onProgress(parse.percentRead());
        if (!m_parse) {
            return; // the callback stopped the parse
        }
    }
    if (done) {
        m_completeTimer.start();
        return;
    }
    m_batchTimer.start();
}

bool TxtReader::readRecord(std::string_view record)
{
    Parse& parse = *m_parse;
    if (record.empty()) {
        return true;
    }
    const Fields fields(record);
    if (fields.count > 2) {
        double width;
        if (fields.at[0].empty()) {
            width = 1;
            parse.emptyWidth = true;
        } else {
            width = readNumber(fields.at[0]);
        }
        const double colour = fields.number(1);
        const double alpha = fields.number(3) / 100;
        const std::string_view kind = fields.at[2];
        QString name;
        double alphaBg = 0;
        double size = 0;
        if (kind == "l") {
            name = fields.count > 4 && fields.at[4] == "l" ? drawing::ToolNames::LINE
                                                           : drawing::ToolNames::DRAW;
        } else if (kind == "f") {
            name = drawing::ToolNames::FILL_OLD;
            alphaBg = alpha;
        } else if (kind == "a") {
            name = drawing::ToolNames::AIR;
            alphaBg = alpha;
            size = width;
        } else {
            // No tool: the points that follow join the tool before.
            return true;
        }
        parse.closeToolList();
        parse.arrTool.emplace_back(kDrawingLayer, name, width, colour, colour, alpha, alphaBg, size,
                                   0, 1, 1, 0);
        parse.arrDraw.push_back(std::make_shared<drawing::Points>());
        parse.arrTimeTool.push_back(double(parse.pointCount));
        return true;
    }
    const bool isPoint = !fields.at[0].empty() && (fields.count == 1 || !fields.at[1].empty());
    if (!isPoint) {
        return true;
    }
    if (parse.arrTool.empty()) {
        parse.failure = QStringLiteral("a point comes before the first tool");
        return false;
    }
    if (parse.pointCount >= RecordingLimits::MAX_POINTS) {
        parse.failure = QStringLiteral("the recording has more than %1 points")
                            .arg(RecordingLimits::MAX_POINTS);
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
    parse.collected.push_back(drawing::TypeDrawAll(double(parse.pointCount), x, y));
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
    parse->closeToolList();
    if (parse->arrDraw.back()->empty()) {
        fail(QStringLiteral("the last tool of the recording has no point"));
        return;
    }
    const double lastTime = parse->arrDraw.back()->back().time;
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
