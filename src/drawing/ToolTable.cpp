/*
 * Builds the dispatch table and serves lookups by tool name. Tools that need nothing beyond the
 * common constructor and start arguments get a generated entry, while the others supply their own
 * through toolEntry().
 */
#include "drawing/ToolTable.h"

#include "drawing/Air_.h"
#include "drawing/Brush_.h"
#include "drawing/Balloon_.h"
#include "drawing/Draw_.h"
#include "drawing/Lastic_.h"
#include "drawing/FillOld_.h"
#include "drawing/Fill_.h"
#include "drawing/Lines_.h"
#include "drawing/Smudge_.h"
#include "drawing/ToolNames.h"

namespace drawing {

ToolTable ToolTable::standard()
{
    ToolTable table;
    table.add(ToolNames::DRAW, strokeEntry<Draw_>());
    table.add(ToolNames::LINE, strokeEntry<Lines_>());
    table.add(ToolNames::AIR, strokeEntry<Air_>());
    table.add(ToolNames::BRUSH, Brush_::toolEntry());
    table.add(ToolNames::LASTIC, Lastic_::toolEntry());
    table.add(ToolNames::SMUDGE, strokeEntry<Smudge_>());
    table.add(ToolNames::FILL_OLD, FillOld_::toolEntry());
    table.add(ToolNames::FILL, Fill_::toolEntry());
    table.add(ToolNames::BALLOON, Balloon_::toolEntry());
    return table;
}

void ToolTable::add(const QString& name, ToolEntry entry)
{
    // Both functions are required, so a caller that gets an entry from find can call them without
    // testing for empty ones.
    if (!entry.create || !entry.start) {
        return;
    }
    m_entries.insert(name, std::move(entry));
}

// The pointer refers into the hash, so a later add can invalidate it.
const ToolEntry* ToolTable::find(const QString& name) const
{
    const auto it = m_entries.constFind(name);
    return it == m_entries.constEnd() ? nullptr : &it.value();
}

} // namespace drawing
