#include "browse/BrowseLook.h"

#include "platform/display/TextFormat.h"
#include "platform/ui/PressFeedback.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace browse {

QFont BrowseLook::font(int pixelSize, bool bold)
{
    QFont face(platform::display::TextFormat::DEFAULT_FONT);
    face.setPixelSize(pixelSize);
    face.setBold(bold);
    return face;
}

QPixmap BrowseLook::icon(Icon which, int size, const QColor& colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(colour, std::max(2.0, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case Icon::Menu:
        for (qreal y : {0.3, 0.5, 0.7}) {
            p.drawLine(QPointF(s * 0.22, s * y), QPointF(s * 0.78, s * y));
        }
        break;
    case Icon::Back:
        p.drawPolyline(QPolygonF{QPointF(s * 0.6, s * 0.22), QPointF(s * 0.32, s * 0.5),
                                 QPointF(s * 0.6, s * 0.78)});
        break;
    case Icon::Search:
        p.drawEllipse(QRectF(s * 0.22, s * 0.22, s * 0.4, s * 0.4));
        p.drawLine(QPointF(s * 0.56, s * 0.56), QPointF(s * 0.78, s * 0.78));
        break;
    case Icon::Settings: {
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.12, s * 0.12);
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.26, s * 0.26);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(s / 2, s / 2);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -s * 0.27), QPointF(0, -s * 0.36));
            p.restore();
        }
        break;
    }
    case Icon::Remove:
        p.drawLine(QPointF(s * 0.25, s * 0.3), QPointF(s * 0.75, s * 0.3));
        p.drawLine(QPointF(s * 0.42, s * 0.22), QPointF(s * 0.58, s * 0.22));
        p.drawPolyline(QPolygonF{QPointF(s * 0.32, s * 0.3), QPointF(s * 0.36, s * 0.8),
                                 QPointF(s * 0.64, s * 0.8), QPointF(s * 0.68, s * 0.3)});
        break;
    case Icon::Arrow:
    case Icon::ArrowSelected:
        if (which == Icon::ArrowSelected) {
            pen.setWidthF(pen.widthF() * 1.4);
            p.setPen(pen);
        }
        p.drawPolyline(QPolygonF{QPointF(s * 0.4, s * 0.28), QPointF(s * 0.62, s * 0.5),
                                 QPointF(s * 0.4, s * 0.72)});
        break;
    }
    return pixmap;
}

QPushButton* BrowseLook::makeIconButton(Icon which, const QColor& colour, QWidget* parent,
                                        bool pressFeedback)
{
    auto* button = new QPushButton(parent);
    button->setIcon(QIcon(icon(which, 2 * 28, colour)));
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(HIT_SIZE, HIT_SIZE);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    if (pressFeedback) {
        platform::ui::PressFeedback::attach(button);
    }
    return button;
}

QLabel* BrowseLook::makeLabel(int pixelSize, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(pixelSize, bold));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

void BrowseLook::styleSearchField(QWidget* field)
{
    field->setFont(font(16));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1;"
                                        " border: 1px solid %2; border-radius: 8px;"
                                        " padding: 4px 10px; min-height: 26px; }")
                             .arg(TEXT.name(), LINE.name()));
}

void BrowseLook::setBackground(QWidget* widget, const QColor& colour)
{
    // By the widget's own name, so that the rule reaches none of its children.
    if (widget->objectName().isEmpty()) {
        widget->setObjectName(QStringLiteral("backgroundOf%1").arg(quintptr(widget), 0, 16));
    }
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(widget->objectName(), colour.name()));
}

void BrowseLook::paintThumbnail(QPainter& painter, const QRect& rect, const QPixmap& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect), 6, 6);
    painter.setClipPath(frame);
    if (picture.isNull()) {
        painter.fillRect(rect, QColor(0xe9, 0xed, 0xf1));
    } else {
        const QSizeF scaled =
            QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center().x() - scaled.width() / 2 + 0.5,
                            rect.center().y() - scaled.height() / 2 + 0.5, scaled.width(),
                            scaled.height());
        painter.fillRect(rect, Qt::white);
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    }
    painter.restore();
}

} // namespace browse
