/*
 * Shared helpers for testing a drawing tool without the player around it. ToolRun gathers a layer,
 * points and a record into a context, creates the tool from the dispatch table and attaches a
 * ReportLog, but leaves starting it to the test. The log listens to the tool's signal and stamps
 * reports with the virtual clock, so a test can compare a whole run as one line of text. When the
 * tool has drawn, renderLayer turns its layer into an image, which isBlank and compareImages then
 * judge.
 */
#pragma once

#include "RecordingBuilder.h"

#include "drawing/ITool.h"
#include "drawing/StopTimerEvent.h"
#include "drawing/ToolTable.h"

#include "platform/display/Container.h"
#include "platform/display/Render.h"
#include "platform/timing/VirtualTime.h"

#include <QImage>
#include <QObject>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <functional>
#include <memory>

// Records the reports of one tool as "type:time@ms", with "*" when the report came from inside
// the start call, and keeps the reported point objects.
class ReportLog final {
public:
    struct Entry {
        // Held by value, so the entry can still be read after the signal's argument is gone.
        drawing::StopTimerEvent event;
        double at = 0;
        bool insideStart = false;
    };

    // The connection's lambda holds this object's address, so the log must stay where it was
    // built; ToolRun keeps it behind a unique_ptr for that reason. The clock is passed in as a
    // function, which keeps the log free of a particular time source.
    ReportLog(drawing::ITool& tool, std::function<double()> now) : m_now(std::move(now))
    {
        m_connection = QObject::connect(&tool, &drawing::ITool::stopTimerEvent,
                                        [this](const drawing::StopTimerEvent& event) {
                                            // The entry is stored before the hook runs, so a hook
                                            // that stops the tool or reads the log already finds
                                            // the current report in it.
                                            m_entries.push_back({event, m_now(), m_insideStart});
                                            if (onReport) {
                                                onReport(event);
                                            }
                                        });
    }
    // The tool may outlive the log. Without this, a later report would call into a destroyed
    // object.
    ~ReportLog() { QObject::disconnect(m_connection); }

    // Runs start with the "inside the start call" mark set.
    void start(const std::function<void()>& start)
    {
        // The mark is on just while the call runs, so it catches reports sent synchronously; those
        // from later ticks are logged without it.
        m_insideStart = true;
        start();
        m_insideStart = false;
    }

    QString text() const
    {
        QStringList parts;
        for (const Entry& e : m_entries) {
            // Rounds to hundredths so that fractions of a millisecond read the same in expected
            // texts: 16.6667 becomes 16.67, and a whole 17 stays 17.
            const double ms = std::round(e.at * 100) / 100;
            parts << QStringLiteral("%1:%2@%3%4")
                         .arg(e.event.type)
                         .arg(e.event.curTime)
                         .arg(ms)
                         .arg(e.insideStart ? QStringLiteral("*") : QString());
        }
        return parts.join(QLatin1Char(' '));
    }
    const std::vector<Entry>& entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    // Looks at the last report alone, so a report that follows the end makes this false again.
    bool ended() const { return !m_entries.empty() && m_entries.back().event.isStopExitCurTime(); }

    std::function<void(const drawing::StopTimerEvent&)> onReport;

private:
    std::function<double()> m_now;
    std::vector<Entry> m_entries;
    bool m_insideStart = false;
    QMetaObject::Connection m_connection;
};

inline std::shared_ptr<platform::display::Container> makeLayer(double width, double height)
{
    auto layer = std::make_shared<platform::display::Container>();
    layer->setSize(width, height);
    return layer;
}

// One tool built the way the player builds it, through the standard dispatch table, on a
// layer of its own, with its reports logged against the virtual clock. `adjust` may fill in
// the rest of the context before the tool is made.
struct ToolRun {
    std::shared_ptr<platform::display::Container> layer;
    drawing::PointsPtr points;
    drawing::ToolContext context;
    std::shared_ptr<drawing::ITool> tool;
    std::unique_ptr<ReportLog> log;

    // The order matters: the items are filled in first, so adjust may replace them, and the tool
    // is created last, so it sees the finished context. The name must be in the standard table,
    // since the result of find is used unchecked. The clock is kept by reference and has to
    // outlive the run.
    ToolRun(platform::timing::VirtualTime& time, std::shared_ptr<platform::display::Container> on,
            const QString& name, const std::vector<QPointF>& at, const RecordingBuilder::Pen& pen,
            const std::function<void(drawing::ToolContext&)>& adjust = {})
        : layer(std::move(on)), points(RecordingBuilder::points(at))
    {
        context.layer = layer;
        context.record = RecordingBuilder::record(name, pen);
        context.items = drawing::ToolItems(points);
        if (adjust) {
            adjust(context);
        }
        tool = table().find(name)->create(context);
        log = std::make_unique<ReportLog>(*tool, [&time] { return time.now(); });
    }

    // Reaches the same point objects that were given to the tool's context, so a test can change a
    // point or compare it with a reported one. The index must lie within the list.
    drawing::TypeDrawAll& point(int i) const { return (*points)[std::size_t(i)]; }

    static const drawing::ToolTable& table()
    {
        // Built on first use and then shared by the runs of the test program.
        static const drawing::ToolTable t = drawing::ToolTable::standard();
        return t;
    }
};

inline QImage renderLayer(const platform::display::Container& layer)
{
    // Rounds the size up so that a fraction of a pixel at the right or bottom edge still gets a
    // column or row: 100.2 becomes 101.
    QImage image(int(std::ceil(layer.width())), int(std::ceil(layer.height())),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting or isBlank
    // would read leftovers.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    platform::display::render(painter, layer);
    return image;
}

inline bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha decides alone, as a premultiplied pixel with no alpha has no colour either.
            // The image must be in a 32-bit format with alpha, such as the one renderLayer
            // returns.
            if (qAlpha(line[x]) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Pixels whose channels differ by more than tolerance, and the largest difference.
struct ImageDifference {
    int pixels = 0;
    int largest = 0;
};

inline ImageDifference compareImages(const QImage& a, const QImage& b, int tolerance = 0)
{
    ImageDifference diff;
    // Both images are brought to one format first, so that the words can be compared channel by
    // channel. As colours are premultiplied, a colour difference in a faint pixel weighs little:
    // white against black at alpha 10 differs by 10, not 255.
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage cb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (ca.size() != cb.size()) {
        // Images of different size cannot be matched pixel by pixel, so the larger area is
        // reported as differing: 10 by 10 against 20 by 5 gives 100.
        diff.pixels = std::max(ca.width() * ca.height(), cb.width() * cb.height());
        diff.largest = 255;
        return diff;
    }
    for (int y = 0; y < ca.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        for (int x = 0; x < ca.width(); ++x) {
            const int d = std::max(
                {std::abs(qAlpha(la[x]) - qAlpha(lb[x])), std::abs(qRed(la[x]) - qRed(lb[x])),
                 std::abs(qGreen(la[x]) - qGreen(lb[x])), std::abs(qBlue(la[x]) - qBlue(lb[x]))});
            // Recorded before the tolerance is applied, so a test can see how close it came: a
            // difference of 2 under a tolerance of 2 gives no pixels but a largest of 2.
            diff.largest = std::max(diff.largest, d);
            if (d > tolerance) {
                ++diff.pixels;
            }
        }
    }
    return diff;
}
