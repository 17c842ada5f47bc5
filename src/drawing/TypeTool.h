#pragma once

#include "drawing/NumberStore.h"

#include <QString>

#include <cstdint>

namespace drawing {

// One tool use of a recording: which layer it draws on, which tool replays it, and the pen,
// fill and brush settings the tools read. Colours are 0xRRGGBB held in reals (-1 meaning
// none where a tool tests for it); opacities are 0 … 1. Copied by value: it is small and
// its texts are implicitly shared.
class TypeTool final {
public:
    QString holst;
    QString name;
    double pxLine = 0;
    double lineColor = 0;
    double bgColor = 0;
    double alphaLine = 1;
    double alphaBg = 1;
    double sizeAirSmugleBrush = 0;
    double posBrush = 0;
    double alphaHolst1 = 1;
    double alphaHolst2 = 1;
    std::int32_t typeLine = 0;

    // The class name recordings and stored copies carry for this record.
    static inline const QString CLASS_ALIAS = QStringLiteral("Ascript.TypeTool");
    // The layer name that selects the sketch layer; any other selects the drawing layer.
    static inline const QString SKETCHING = QStringLiteral("Sketching");

    TypeTool(const QString& holst_, const QString& name_, double pxLine_, double lineColor_,
             double bgColor_, double alphaLine_, double alphaBg_, double sizeAirSmugleBrush_,
             double posBrush_, double alphaHolst1_, double alphaHolst2_, double typeLine_)
        : holst(holst_), name(name_), pxLine(pxLine_), lineColor(lineColor_), bgColor(bgColor_),
          alphaLine(alphaLine_), alphaBg(alphaBg_), sizeAirSmugleBrush(sizeAirSmugleBrush_),
          posBrush(posBrush_), alphaHolst1(alphaHolst1_), alphaHolst2(alphaHolst2_),
          typeLine(toInteger32(typeLine_))
    {
    }

    void setTypeLine(double value) { typeLine = toInteger32(value); }
    bool isSketching() const { return holst == SKETCHING; }
};

} // namespace drawing
