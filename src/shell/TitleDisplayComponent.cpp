/*
 * Lays out and paints one line of title text over a shadow of the same text. The full title stays
 * in m_title while the fields hold what is shown, so each layout starts from the full text and can
 * lengthen it as well as cut it. A new title, a resize or a font change leads to layoutFields(),
 * which reads the styles first because the font decides the measurements. Painting then uses the
 * stored fields, the font and the alignment.
 */
#include "shell/TitleDisplayComponent.h"

#include "platform/ui/Styles.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace shell {

using platform::ui::Styles;

TitleDisplayComponent::TitleDisplayComponent(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("titleDisplay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    readStyles();
}

void TitleDisplayComponent::setTitle(const QString& title)
{
    // A repeated title is skipped only while it is shown whole; one that is cut goes through
    // layout again.
    if (title == m_title && title == m_titleField.text) {
        return;
    }
    m_title = title;
    setTitleFieldText(title);
    updateGeometry();
    layoutFields();
}

void TitleDisplayComponent::setTitleFieldText(const QString& text)
{
    // The shadow follows every text the title field is given.
    m_titleField.text = text;
    m_shadowField.text = text;
    update();
}

bool TitleDisplayComponent::isTruncated() const
{
    return m_titleField.text != m_title;
}

qreal TitleDisplayComponent::baselinePosition() const
{
    return m_titleField.geometry.top() + QFontMetricsF(font()).ascent();
}

void TitleDisplayComponent::setTextAlign(const QString& align)
{
    if (align == m_textAlign) {
        return;
    }
    m_textAlign = align;
    update();
}

QSize TitleDisplayComponent::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Measured from the whole title, not the cut text, so a narrow component still asks for the
    // full width. Rounded up: 80.2 becomes 81.
    return {int(std::ceil(metrics.horizontalAdvance(m_title))), int(std::ceil(metrics.height()))};
}

void TitleDisplayComponent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutFields();
}

void TitleDisplayComponent::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        layoutFields();
    }
}

void TitleDisplayComponent::stylesChanged()
{
    // Only a repaint is asked for here: a changed font reaches layoutFields() through setFont()
    // and changeEvent().
    readStyles();
    update();
}

void TitleDisplayComponent::readStyles()
{
    // The bar's title face: its "fontSize" and "fontWeight" where it sets them.
    QFont face = font();
    const QVariant size = Styles::get(this, "fontSize");
    if (size.isValid() && size.toInt() > 0 && face.pixelSize() != size.toInt()) {
        face.setPixelSize(size.toInt());
    }
    const QVariant weight = Styles::get(this, "fontWeight");
    if (weight.isValid()) {
        face.setBold(weight.toString() == QLatin1String("bold"));
    }
    // setFont() sends a FontChange, whose handler lays out and so comes back here; setting only a
    // different font ends that loop.
    if (face != font()) {
        setFont(face);
    }
    m_titleField.color = Styles::get(this, "color", QColor(Qt::white)).value<QColor>();
    m_shadowField.color = Styles::get(this, "textShadowColor", QColor(Qt::black)).value<QColor>();
    m_shadowField.opacity = Styles::get(this, "textShadowAlpha", 0.5).toDouble();
}

void TitleDisplayComponent::layoutFields()
{
    readStyles();
    // Measured and cut from the whole title each time.
    setTitleFieldText(m_title);
    const QFontMetricsF metrics(font());
    const qreal w = width();
    const qreal h = height();
    const qreal th = std::ceil(metrics.height());
    // Centred vertically: height 44 and a 17-pixel line give y 13.5 for the title and 14.5 for the
    // shadow.
    const qreal y = (h - th) / 2;
    m_titleField.geometry = QRectF(0, y, w, th);
    const QString shown = metrics.elidedText(m_title, Qt::ElideRight, w);
    if (shown != m_title) {
        setTitleFieldText(shown);
    }
    m_shadowField.geometry = QRectF(0, y + 1, w, th);
    update();
}

void TitleDisplayComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    Qt::Alignment align = Qt::AlignVCenter;
    if (m_textAlign == QLatin1String("center")) {
        align |= Qt::AlignHCenter;
    } else if (m_textAlign == QLatin1String("right")) {
        align |= Qt::AlignRight;
    } else {
        align |= Qt::AlignLeft;
    }
    // The shadow goes first so the title covers it where they overlap.
    for (const Field* field : {&m_shadowField, &m_titleField}) {
        painter.setOpacity(field->opacity);
        painter.setPen(field->color);
        painter.drawText(field->geometry, align | Qt::TextSingleLine, field->text);
    }
}

} // namespace shell
