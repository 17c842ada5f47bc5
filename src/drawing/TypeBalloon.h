#pragma once

#include "drawing/NumberStore.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace drawing {

// One recorded state of a speech balloon: its box, tail, colours and text at one time of the
// timeline. Fields are declared in the recording's order; the constructor takes the layer,
// the time and the position first, as the readers meet them.
class TypeBalloon final {
public:
    QString holst;
    double pxLine = 0;
    double lineColor = 0;
    double bgColor = 0;
    double sizeText = 0;
    double textColor = 0;
    QString typeText;
    double wi = 0;
    double he = 0;
    double wiTri = 0;
    double heTri = 0;
    double offs = 0;
    QString type;
    QString align;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t time = 0;
    QString txt;
    double alphaColor = 1;

    TypeBalloon(const QString& holst_, double time_, double x_, double y_, double pxLine_,
                double lineColor_, double bgColor_, double sizeText_, double textColor_,
                const QString& typeText_, double wi_, double he_, double wiTri_, double heTri_,
                double offs_, const QString& type_, const QString& align_, const QString& txt_,
                double alphaColor_)
        : holst(holst_), pxLine(pxLine_), lineColor(lineColor_), bgColor(bgColor_),
          sizeText(sizeText_), textColor(textColor_), typeText(typeText_), wi(wi_), he(he_),
          wiTri(wiTri_), heTri(heTri_), offs(offs_), type(type_), align(align_),
          x(toUnsigned32(x_)), y(toUnsigned32(y_)), time(toUnsigned32(time_)), txt(txt_),
          alphaColor(alphaColor_)
    {
    }

    // An item of a balloon's list that is no state: only its time and position count.
    static std::shared_ptr<TypeBalloon> notAState(double time_, double x_, double y_)
    {
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        return std::make_shared<TypeBalloon>(QString(), time_, x_, y_, none, none, none, none, none,
                                             QString(), none, none, none, none, none, QString(),
                                             QString(), QString(), 1);
    }

    // A state is recognised by its alignment; the balloon passes over any other item.
    bool isState() const { return !align.isEmpty(); }

    void setX(double value) { x = toUnsigned32(value); }
    void setY(double value) { y = toUnsigned32(value); }
    void setTime(double value) { time = toUnsigned32(value); }
};

using TypeBalloonPtr = std::shared_ptr<TypeBalloon>;
using BalloonStates = std::vector<TypeBalloonPtr>;
using BalloonStatesPtr = std::shared_ptr<const BalloonStates>;

} // namespace drawing
