#pragma once

// What the screen pictures check in a rendered screen: every control inside the window, a
// finger's hit area for what is tapped, controls that do not overlap, single-line texts that
// are not clipped and that stand out from what lies behind them, pictures with the pixels of
// the screen they are shown on.

#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Slider.h"
#include "shell/TitleDisplayComponent.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace screenlook {

constexpr int MIN_HIT = 44;
constexpr double MIN_CONTRAST = 4.5;

inline QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            name = button->text().isEmpty() ? button->toolTip() : button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            name = label->text().left(30);
        }
    }
    return QStringLiteral("%1 \"%2\"").arg(widget->metaObject()->className(), name);
}

inline QRect rectIn(const QWidget* widget, const QWidget* root)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// The part of a widget that its parents let show (a row scrolled out of its list shows none).
inline QRect visibleRect(const QWidget* widget, const QWidget* root)
{
    QRect rect = rectIn(widget, root);
    for (const QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        rect &= rectIn(up, root);
    }
    return rect & root->rect();
}

inline bool shown(const QWidget* widget, const QWidget* root)
{
    return widget->isVisibleTo(root) && !visibleRect(widget, root).isEmpty();
}

// A widget beneath a cover (a modal dialog's, the end previews', the side menu's) is dimmed
// and out of reach on purpose.
inline bool covered(const QWidget* widget, const QWidget* root)
{
    const QRect visible = visibleRect(widget, root);
    const QWidget* top = root->childAt(visible.center());
    return top && top != widget && !widget->isAncestorOf(top) && !top->isAncestorOf(widget);
}

// What a finger taps or drags.
inline bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const platform::ui::Slider*>(widget) ||
           qobject_cast<const platform::ui::List*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// Of the parts of the window that are visible through their ancestors' bounds.
inline QList<QWidget*> shownControls(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (isControl(widget) && shown(widget, root) && !covered(widget, root)) {
            // A control inside another (a list's row buttons) is the other's affair.
            bool nested = false;
            for (QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
                nested |= isControl(up);
            }
            if (!nested) {
                controls << widget;
            }
        }
    }
    return controls;
}

inline QStringList controlsOutside(QWidget* root)
{
    QStringList problems;
    for (QWidget* control : shownControls(root)) {
        if (!root->rect().contains(rectIn(control, root))) {
            problems << nameOf(control) + QStringLiteral(" lies outside the window");
        }
    }
    return problems;
}

inline QStringList smallHitAreas(QWidget* root)
{
    QStringList problems;
    for (QWidget* control : shownControls(root)) {
        // A slider is dragged and tapped along its track: a finger high.
        if (qobject_cast<platform::ui::Slider*>(control) && control->height() < MIN_HIT) {
            problems << QStringLiteral("%1 is %2 high, less than a finger")
                            .arg(nameOf(control))
                            .arg(control->height());
            continue;
        }
        if (!qobject_cast<QAbstractButton*>(control)) {
            continue;
        }
        if (control->width() < MIN_HIT || control->height() < MIN_HIT) {
            problems << QStringLiteral("%1 is %2 x %3, less than a finger")
                            .arg(nameOf(control))
                            .arg(control->width())
                            .arg(control->height());
        }
    }
    for (auto* list : root->findChildren<platform::ui::List*>()) {
        if (shown(list, root) && list->count() > 0 && list->rowHeight() < MIN_HIT) {
            problems << nameOf(list) + QStringLiteral(" has rows less than a finger high");
        }
    }
    return problems;
}

// Two controls under different direct children of the window: one is a pop-up over the other.
inline bool coveredByPopUp(const QWidget* a, const QWidget* b, const QWidget* root)
{
    const auto topOf = [root](const QWidget* widget) {
        while (widget->parentWidget() && widget->parentWidget() != root) {
            widget = widget->parentWidget();
        }
        return widget;
    };
    return topOf(a) != topOf(b);
}

inline QStringList overlappingControls(QWidget* root)
{
    QStringList problems;
    const QList<QWidget*> controls = shownControls(root);
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) {
                continue;
            }
            const QRect overlap = rectIn(controls[i], root) & rectIn(controls[j], root);
            // A pop-up lies over the screen on purpose.
            if (overlap.width() > 1 && overlap.height() > 1 &&
                !coveredByPopUp(controls[i], controls[j], root)) {
                problems << nameOf(controls[i]) + QStringLiteral(" overlaps ") +
                                nameOf(controls[j]);
            }
        }
    }
    return problems;
}

inline QStringList clippedTexts(QWidget* root)
{
    QStringList problems;
    for (auto* label : root->findChildren<QLabel*>()) {
        if (!shown(label, root) || covered(label, root) || label->text().isEmpty() ||
            label->wordWrap() || label->textFormat() == Qt::RichText ||
            label->text().contains(QLatin1Char('\n'))) {
            continue;
        }
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        const QMargins margins = label->contentsMargins();
        if (needed > label->width() - margins.left() - margins.right() + 1) {
            problems << QStringLiteral("%1 needs %2 but has %3")
                            .arg(nameOf(label))
                            .arg(needed)
                            .arg(label->width());
        }
        if (label->font().pixelSize() > 0 && label->font().pixelSize() < 12) {
            problems << nameOf(label) + QStringLiteral(" is too small to read");
        }
    }
    // A button's label is never cut short.
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (!shown(button, root) || covered(button, root) || button->text().isEmpty()) {
            continue;
        }
        const auto* dressed = qobject_cast<const platform::ui::Button*>(button);
        const int room = dressed ? dressed->chromeRect().width() : button->width();
        const int needed =
            int(std::ceil(QFontMetricsF(button->font()).horizontalAdvance(button->text()))) + 12;
        if (needed > room) {
            problems << QStringLiteral("%1 needs %2 but has %3")
                            .arg(nameOf(button))
                            .arg(needed)
                            .arg(room);
        }
    }
    return problems;
}

// A picture with fewer pixels than the screen gives it is blurred by the scaling up: on a dense
// screen every icon and picture a label or a button shows brings that screen's pixels.
inline QStringList blurryPictures(QWidget* root)
{
    QStringList problems;
    const qreal density = root->devicePixelRatioF();
    for (auto* label : root->findChildren<QLabel*>()) {
        const QPixmap pixmap = label->pixmap();
        if (!shown(label, root) || pixmap.isNull()) {
            continue;
        }
        const QSizeF room = label->contentsRect().size();
        const QSizeF onScreen =
            label->hasScaledContents() ? room : pixmap.deviceIndependentSize().boundedTo(room);
        if (pixmap.width() + 0.5 < onScreen.width() * density) {
            problems << QStringLiteral("%1 shows a picture of %2 pixels over %3 units")
                            .arg(nameOf(label))
                            .arg(pixmap.width())
                            .arg(onScreen.width());
        }
    }
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (!shown(button, root) || button->icon().isNull()) {
            continue;
        }
        const QSize size = button->iconSize();
        const QPixmap best = button->icon().pixmap(size, density);
        if (best.width() + 0.5 < size.width() * density) {
            problems << QStringLiteral("%1 shows an icon of %2 pixels over %3 units")
                            .arg(nameOf(button))
                            .arg(best.width())
                            .arg(size.width());
        }
    }
    return problems;
}

inline double luminance(QRgb pixel)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) +
           0.0722 * channel(qBlue(pixel));
}

// The contrast between the lightest and the darkest pixel of a part of the picture (given in
// layout units): for a text, about that of its letters against what lies behind them.
inline double contrastIn(const QImage& picture, const QRect& rect)
{
    double lightest = 0;
    double darkest = 1;
    const qreal density = picture.devicePixelRatio();
    const QRect inside =
        QRectF(QPointF(rect.topLeft()) * density, QSizeF(rect.size()) * density).toAlignedRect() &
        picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double l = luminance(picture.pixel(x, y));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    }
    return (lightest + 0.05) / (darkest + 0.05);
}

inline QStringList faintTexts(QWidget* root, const QImage& picture)
{
    QStringList problems;
    QList<QWidget*> texts;
    for (auto* label : root->findChildren<QLabel*>()) {
        if (shown(label, root) && !label->text().isEmpty()) {
            texts << label;
        }
    }
    for (auto* title : root->findChildren<shell::TitleDisplayComponent*>()) {
        if (shown(title, root) && !title->title().isEmpty()) {
            texts << title;
        }
    }
    for (QWidget* text : texts) {
        if (covered(text, root)) {
            continue;
        }
        const double contrast = contrastIn(picture, visibleRect(text, root));
        if (contrast < MIN_CONTRAST) {
            problems << QStringLiteral("%1 stands out only %2:1")
                            .arg(nameOf(text))
                            .arg(contrast, 0, 'f', 1);
        }
    }
    return problems;
}

} // namespace screenlook
