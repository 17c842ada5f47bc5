/*
 * Applies an object's own transform and alpha on top of the painter's state, then hands over to
 * its plain or filtered painting; save() and restore() keep siblings unaffected.
 */
#include "platform/display/Render.h"

#include "platform/display/DisplayObject.h"

#include <QPainter>

namespace platform::display {

void render(QPainter& painter, const DisplayObject& object)
{
    if (!object.visible() || object.alpha() <= 0.0) {
        return;
    }
    painter.save();
    painter.setTransform(object.transform(), true);
    painter.setOpacity(painter.opacity() * object.alpha());
    if (object.filters().empty()) {
        object.paintContent(painter);
    } else {
        object.paintFiltered(painter);
    }
    painter.restore();
}

} // namespace platform::display
