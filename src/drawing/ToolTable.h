#pragma once

#include "drawing/ITool.h"
#include "drawing/ToolItems.h"
#include "drawing/TypeTool.h"

#include "platform/display/Container.h"
#include "platform/timing/RunToken.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace drawing {

// What the player hands to a table entry to build the tool of one tool use.
struct ToolContext {
    // The layer the record's holst selects (the sketch or the drawing layer).
    std::shared_ptr<platform::display::Container> layer;
    // The player's scaled canvas group that holds both layers (handed to "FILL").
    std::shared_ptr<platform::display::Container> base;
    TypeTool record{QString(), QString(), 0, 0, 0, 1, 1, 0, 0, 1, 1, 0};
    ToolItems items;
    // The brush image addresses (arrBrush), indexed by the record's posBrush.
    QStringList brushList;
    // The player's own minimum width and height; most tools grow the layer to them.
    double minWidth = 0;
    double minHeight = 0;
    // The player's current run: work of the tool that arrives late (an image load) checks it
    // and drops itself once the run has been cancelled by a seek, a pause or a new recording.
    platform::timing::RunToken token;
};

// The start arguments of one run, as swichOn takes them.
struct ToolStart {
    double curPosForTool = 0;  // start index in the item list
    double goToPosForTool = 0; // target index: the last item of this run
    double endTime = 0;        // the recording's end time
    bool speedDraw = false;    // true: all at once, only the end is reported
    double curTime = 0;        // the player's current time
    double goToTime = 0;       // the player's target time
};

// One row of the dispatch table: how to build the tool for a tool use and how to start its
// run. create may return an object it keeps (the one flood-fill tool of a player) instead of
// a new one.
struct ToolEntry {
    std::function<std::shared_ptr<ITool>(const ToolContext&)> create;
    std::function<void(ITool&, const ToolContext&, const ToolStart&)> start;
};

// The dispatch table from tool name to tool. The player owns one (standard()) and, for a tool
// use, calls create, then speed() on the tool, connects to its stopTimerEvent, then start.
// A name without an entry is not replayed: the player skips the use, moving time past its
// items. Entries of tools built later are added in standard(); the player does not change.
class ToolTable final {
public:
    // The table of every tool built so far. Each call makes a new table, so that state an
    // entry keeps (a reused tool object) belongs to the player that made it.
    static ToolTable standard();

    void add(const QString& name, ToolEntry entry);
    // The entry for name, or null when the name has no tool.
    const ToolEntry* find(const QString& name) const;
    bool contains(const QString& name) const { return m_entries.contains(name); }
    QStringList names() const { return m_entries.keys(); }

    // An entry for a tool class T built with (layer, record, points, minimum width, minimum
    // height) and started with swichOn: the pen, line and airbrush tools, and the smudge.
    template <typename T> static ToolEntry strokeEntry();
    // start for a tool class T whose run begins with swichOn.
    template <typename T> static void startBySwichOn(ITool& tool, const ToolStart& run)
    {
        static_cast<T&>(tool).swichOn(run.curPosForTool, run.goToPosForTool, run.endTime,
                                      run.speedDraw, run.curTime, run.goToTime);
    }

private:
    QHash<QString, ToolEntry> m_entries;
};

template <typename T> ToolEntry ToolTable::strokeEntry()
{
    ToolEntry entry;
    entry.create = [](const ToolContext& context) -> std::shared_ptr<ITool> {
        return std::make_shared<T>(context.layer, context.record, context.items.points,
                                   context.minWidth, context.minHeight);
    };
    entry.start = [](ITool& tool, const ToolContext&, const ToolStart& run) {
        startBySwichOn<T>(tool, run);
    };
    return entry;
}

} // namespace drawing
