#include "player/StepsItemRenderer.h"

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
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(QColor(90, 100, 110), 1));
    p.setBrush(isSelected() ? QColor(255, 196, 64) : QColor(236, 240, 243));
    p.drawRoundedRect(box, 6, 6);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(box, Qt::AlignCenter, label());
}

} // namespace player
