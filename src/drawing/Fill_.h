#pragma once

#include "drawing/ITool.h"
#include "drawing/ToolTable.h"
#include "drawing/TypeDrawAll.h"
#include "drawing/TypeTool.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/Container.h"

namespace platform::display {
class BitmapData;
class DisplayObject;
} // namespace platform::display

namespace drawing {

// The flood fill of "FILL". One object serves every FILL use of a player: init() hands it the
// layer, record and points of a use, and swichOn() does the whole run at once: it renders the
// layer's children into a transparent ARGB copy of the layer, floods the region of exactly
// the colour under the use's last point (4-connected) with bgColor at the alpha byte that
// alphaBg gives, shows that copy in place of the layer's children and reports its end with
// the last point, before it returns. A bgColor of -1 or less (no colour) floods nothing. It
// has no timer; speed() and stopDraw() do nothing.
//
// It is also a hidden 10 × 10 group, the player's child "fill": the one flood fill that serves
// every FILL use of that player.
class Fill_ final : public ITool, public platform::display::Container {
    Q_OBJECT

public:
    // The names of the layers whose first child stays when the children are replaced.
    static inline const QString KEEPS_FIRST_CHILD_1 = QStringLiteral("_container1");
    static inline const QString KEEPS_FIRST_CHILD_2 = QStringLiteral("_container2");
    static inline const QString NAME = QStringLiteral("fill");
    static constexpr double SIDE = 10;

    Fill_();
    ~Fill_() override;

    // The dispatch-table row: one Fill_ per table, initialised anew for every use.
    static ToolEntry toolEntry();

    // base (the player's scaled canvas) is not used.
    void init(std::shared_ptr<platform::display::Container> layer,
              std::shared_ptr<platform::display::Container> base, const TypeTool& record,
              PointsPtr points);
    // The arguments are ignored: the fill always floods at the last point and ends at once.
    void swichOn(double curPosForTool, double goToPosForTool, double endTime, bool speedDraw,
                 double curTime, double goToTime);
    void onTimerComplete() override {}
    void speed(double delay) override { Q_UNUSED(delay); }
    void stopDraw() override {}

    // The fill colour of the last swichOn (0xAARRGGBB, not premultiplied).
    std::uint32_t fillColor() const { return m_fillColor; }

    // 0xAARRGGBB for a 0xRRGGBB colour at an opacity: alpha byte floor(256 × alpha) − 1 from
    // 1/256 up, 0 below that and at 0 (an invisible fill), 255 above 1.
    static std::uint32_t fillColorOf(double bgColor, double alphaBg);
    // A transparent copy of the layer's drawing area (its own coordinates, capped at the
    // largest bitmap side) with its children rendered into it; null when the area is empty.
    static std::shared_ptr<platform::display::BitmapData>
    layerSnapshot(const platform::display::Container& layer);
    // Removes the layer's children, last first (the first child stays on a layer named
    // "_container1" or "_container2"), then adds replacement last.
    static void replaceChildren(platform::display::Container& layer,
                                std::shared_ptr<platform::display::DisplayObject> replacement);

private:
    std::shared_ptr<platform::display::Container> m_layer;
    std::optional<TypeTool> m_record;
    PointsPtr m_points;
    std::uint32_t m_fillColor = 0;
};

} // namespace drawing
