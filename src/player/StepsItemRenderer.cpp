#include "player/StepsItemRenderer.h"

#include "shell/AppLook.h"
#include "shell/Palette.h"

#include <QPainter>
#include <QVariantMap>

namespace player {

StepsItemRenderer::StepsItemRenderer(QWidget* parent) : ItemRenderer(parent) {}

QString StepsItemRenderer::label() const
{
    return data().toMap().value(QStringLiteral("label")).toString();
}

QSize StepsItemRenderer::sizeHint() const
{
    return {ROW_HEIGHT, ROW_HEIGHT};
}

void StepsItemRenderer::paintEvent(QPaintEvent*)
{
    // A number chip, white or, for the selected step, the app's yellow; a soft shadow lifts it
    // off the drawing beneath.
    using shell::Palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 3, -4, -5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(box.translated(0, 2), 10, 10);
    p.setPen(QPen(isSelected() ? Palette::sunDark : Palette::line, 1.5));
    p.setBrush(isSelected() ? Palette::sun : Palette::paper);
    p.drawRoundedRect(box, 10, 10);
    p.setFont(shell::AppLook::font(18, true));
    p.setPen(isSelected() ? Palette::ink : Palette::primary);
    p.drawText(box, Qt::AlignCenter, label());
}

} // namespace player
