/*
 * Builds the shared pictures, buttons, labels and backgrounds of the catalogue screens. An icon
 * request first asks pictureOf() for one of the app's own pictures and otherwise paints the shape
 * with coordinates that are fractions of the requested size. Buttons take their picture from the
 * same path, and their colour also decides which skin they get. Elided labels carry their uncut
 * text as a property, which setElidedText() writes and elide() reads. No state is kept here
 * between calls; whatever must last is stored on the widget.
 */
#include "browse/BrowseLook.h"

#include "platform/ui/Button.h"
#include "platform/ui/ButtonSkin.h"
#include "platform/ui/PressFeedback.h"
#include "shell/AppLook.h"
#include "shell/CustomActionButtonSkin.h"
#include "shell/SkinPictures.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace browse {

namespace {

// The app's own picture for an icon in that colour, if it has one: the bars' white icons, and
// the settings sliders in the app's blue.
QString pictureOf(BrowseLook::Icon which, const QColor& colour)
{
    // The comparison includes alpha, so a translucent white does not count as white here.
    if (colour == QColor(Qt::white)) {
        switch (which) {
        case BrowseLook::Icon::Menu:
            return QStringLiteral("icon_menu");
        case BrowseLook::Icon::Back:
            return QStringLiteral("icon_back");
        case BrowseLook::Icon::Search:
            return QStringLiteral("icon_search");
        case BrowseLook::Icon::Settings:
            return QStringLiteral("icon_settings");
        default:
            // An empty name sends icon() on to its drawing code, as for the arrows and the clear
            // cross.
            return {};
        }
    }
    // Settings gets this one picture for each colour other than white; the requested colour does
    // not tint it.
    return which == BrowseLook::Icon::Settings ? QStringLiteral("icon_settings_dark") : QString();
}

} // namespace

QFont BrowseLook::font(int pixelSize, bool bold)
{
    return shell::AppLook::font(pixelSize, bold);
}

QPixmap BrowseLook::icon(Icon which, int size, const QColor& colour)
{
    // Pixels, not units: a size of 28 gives a picture 56 pixels wide.
    const int pixels = int(size * ICON_DENSITY);
    if (const QString name = pictureOf(which, colour); !name.isEmpty()) {
        QImage picture = shell::SkinPictures::draw(name, int(ICON_DENSITY));
        picture.setDevicePixelRatio(1);
        if (picture.width() != pixels) {
            picture = picture.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        // With the ratio set again, the 56 pixels are shown as 28 units; without it the icon would
        // appear at twice its size.
        picture.setDevicePixelRatio(ICON_DENSITY);
        return QPixmap::fromImage(picture);
    }
    QPixmap pixmap(pixels, pixels);
    // Set before the painter is opened, so that the drawing below works in units from 0 to size
    // and the density is applied for it.
    pixmap.setDevicePixelRatio(ICON_DENSITY);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The line grows with the icon but never falls below 2 units: size 28 gives about 2.33, while
    // size 16 would give 1.33 and is raised to 2.
    QPen pen(colour, std::max(2.0, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case Icon::Menu:
        // At size 28 the bars lie at heights 8.4, 14 and 19.6 and run from 6.16 to 21.84.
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
        // The lens has its centre at 0.42 and a radius of 0.2, so its rim on the diagonal is at
        // about 0.56; the handle starts there and does not cross the glass.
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
        // Left open at the top, because the lid line at 0.3 already joins the two upper corners.
        p.drawPolyline(QPolygonF{QPointF(s * 0.32, s * 0.3), QPointF(s * 0.36, s * 0.8),
                                 QPointF(s * 0.64, s * 0.8), QPointF(s * 0.68, s * 0.3)});
        break;
    case Icon::Arrow:
    case Icon::ArrowSelected:
        if (which == Icon::ArrowSelected) {
            // The same arrow with a heavier line: at size 28 the width goes from about 2.33 to
            // 3.27. The pen has to be set again, since the painter holds its own copy.
            pen.setWidthF(pen.widthF() * 1.4);
            p.setPen(pen);
        }
        p.drawPolyline(QPolygonF{QPointF(s * 0.4, s * 0.28), QPointF(s * 0.62, s * 0.5),
                                 QPointF(s * 0.4, s * 0.72)});
        break;
    case Icon::Clear:
        // A white cross on a disc of the colour.
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        // Reuses the pen for its round ends, with a width of its own: size 16 gives about 1.78,
        // without the minimum of 2 that applies to the other icons.
        pen.setColor(Qt::white);
        pen.setWidthF(s / 9);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
        p.drawLine(QPointF(s * 0.34, s * 0.66), QPointF(s * 0.66, s * 0.34));
        break;
    }
    return pixmap;
}

QPushButton* BrowseLook::makeIconButton(Icon which, const QColor& colour, QWidget* parent,
                                        bool pressFeedback)
{
    // On the bars (white icons) the bars' own button; elsewhere the icon alone.
    auto* button = new platform::ui::Button(parent);
    if (colour == QColor(Qt::white)) {
        button->setSkin(std::make_unique<shell::CustomActionButtonSkin>());
    } else {
        // Without the standard fill, nothing but the icon stands on the page behind it.
        auto plain = std::make_unique<platform::ui::ButtonSkin>();
        plain->setDrawsStandardFill(false);
        button->setSkin(std::move(plain));
    }
    button->setIcon(QIcon(icon(which, 28, colour)));
    button->setIconSize(QSize(28, 28));
    button->setFixedSize(HIT_SIZE, HIT_SIZE);
    if (pressFeedback) {
        platform::ui::PressFeedback::attach(button);
    }
    return button;
}

QLabel* BrowseLook::makeLabel(int pixelSize, bool bold, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Outside text may contain "<" or "&"; as plain text it is shown literally and not interpreted
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font(pixelSize, bold));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    return label;
}

void BrowseLook::setElidedText(QLabel* label, const QString& text)
{
    // The label's own text is the cut one, so the full text is kept separately; otherwise a label
    // that grew wider could not get its lost end back.
    label->setProperty("fullText", text);
    label->setToolTip(QString());
    elide(label);
}

// Has to be called again whenever the label's width changes, as nothing here watches for a resize.
// It relies on setElidedText() having run first: a label without the property would be blanked.
void BrowseLook::elide(QLabel* label)
{
    const QString full = label->property("fullText").toString();
    const QString shown = label->fontMetrics().elidedText(full, Qt::ElideRight, label->width());
    label->setText(shown);
    // The whole text stays at hand where it is cut.
    label->setToolTip(shown == full ? QString() : full);
}

// Enable the field's clear button before calling this. Qt creates the action looked up below only
// with that button, and without it the icon step is skipped.
void BrowseLook::styleSearchField(QWidget* field)
{
    field->setFont(font(16));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: %1;"
                                        " border: 2px solid %2; border-radius: 14px;"
                                        " padding: 4px 12px; min-height: 26px; }"
                                        " QLineEdit:focus { border-color: %3; }")
                             .arg(TEXT.name(), LINE.name(), ACCENT.name()));
    // The clear button in the app's look, with the pixels of a dense screen.
    if (auto* clear = field->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setIcon(QIcon(icon(Icon::Clear, 16, SECONDARY_TEXT)));
    }
}

void BrowseLook::setBackground(QWidget* widget, const QColor& colour)
{
    // By the widget's own name, so that the rule reaches none of its children.
    if (widget->objectName().isEmpty()) {
        // The address in hexadecimal gives a name no other living widget gets this way. The rule
        // below refers to the name, so renaming the widget afterwards would lose the background.
        widget->setObjectName(QStringLiteral("backgroundOf%1").arg(quintptr(widget), 0, 16));
    }
    // A plain QWidget subclass does not paint a style sheet background without this attribute. The
    // sheet set next replaces the one the widget had before.
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(
        QStringLiteral("#%1 { background: %2; }").arg(widget->objectName(), colour.name()));
}

void BrowseLook::paintThumbnail(QPainter& painter, const QRect& rect, const QPixmap& picture)
{
    // The clip and render hints set below would otherwise stay in force for whatever the caller
    // paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect), 6, 6);
    painter.setClipPath(frame);
    if (picture.isNull()) {
        painter.fillRect(rect, shell::Palette::well);
    } else {
        // Expanding covers the whole frame and lets the longer side overflow: a 200 by 100 picture
        // in a 60 by 60 frame becomes 120 by 60, and the clip cuts about 30 from each side.
        const QSizeF scaled =
            QSizeF(picture.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(rect.center().x() - scaled.width() / 2 + 0.5,
                            rect.center().y() - scaled.height() / 2 + 0.5, scaled.width(),
                            scaled.height());
        // Shows through where the picture has transparent parts.
        painter.fillRect(rect, Qt::white);
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    }
    painter.restore();
}

} // namespace browse
