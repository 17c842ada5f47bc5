/*
 * Lays out plain text with QTextLayout, measures it and paints it as filled glyph outlines.
 * Setters store their value and go through relayout(), which updates the measured size, fits the
 * box under an auto size and invalidates the area touched. No layout is kept between calls:
 * painting runs layOut() again with the same text, format, wrapping and width rule.
 */
#include "platform/display/TextField.h"

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform::display {

namespace {

QFont fontOf(const TextFormat& format)
{
    QFont font(format.font);
    // NaN and infinity cannot be rounded to a pixel size, so they fall back to 12. QFont needs a
    // positive size, hence the clamp: 12.5 becomes 13, and 0.4 rounds to 0 and is raised to 1.
    const double size = std::isfinite(format.size) ? format.size : 12.0;
    font.setPixelSize(std::clamp(static_cast<int>(std::lround(size)), 1, 2000));
    font.setBold(format.bold);
    font.setItalic(format.italic);
    return font;
}

Qt::Alignment alignmentOf(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Justify:
        return Qt::AlignJustify;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

struct LaidOut {
    std::unique_ptr<QTextLayout> layout;
    double width = 0.0;
    double height = 0.0;
    int lines = 0;
};

// Lays text out in lines of lineWidth (wrapping only when wrap is set).
LaidOut layOut(const QString& text, const TextFormat& format, bool wrap, double lineWidth)
{
    LaidOut result;
    result.layout = std::make_unique<QTextLayout>(text, fontOf(format));
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(alignmentOf(format.align));
    result.layout->setTextOption(option);
    result.layout->beginLayout();
    double y = 0.0;
    for (;;) {
        // Each line starts where the one before it ended, so its width must be set before the next
        // one is created; an invalid line means the text is used up.
        QTextLine line = result.layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(std::max(1.0, lineWidth));
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        // The natural width is what the text itself takes up, not the width offered to it, so this
        // ends as the widest line's extent.
        result.width = std::max(result.width, line.naturalTextWidth());
        ++result.lines;
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

} // namespace

TextField::TextField() = default;
TextField::~TextField() = default;

QString TextField::shownText() const
{
    QString shown = m_text;
    // The pair goes first, so that "\r\n" counts as one break; replacing "\r" first would turn it
    // into two.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // QTextLayout breaks at the Unicode line separator and not at "\n". In single-line mode
    // "a\r\nb" comes out as "a b".
    shown.replace(QLatin1Char('\n'), m_multiline ? QChar(QChar::LineSeparator) : QChar(' '));
    return shown;
}

// Must run after any change to the text, format, wrapping or box, since the measured size and the
// line count are refreshed only here.
void TextField::relayout()
{
    // Taken before the size changes, so that the area invalidated at the end covers the old box as
    // well as the new one.
    const QRectF before = bounds();
    const double wrapWidth = std::max(1.0, m_width - 2 * GUTTER);
    const LaidOut laid = layOut(shownText(), m_format, m_wordWrap, wrapWidth);
    m_textWidth = laid.width;
    m_textHeight = laid.height;
    m_lines = laid.lines;
    if (m_autoSize != TextAutoSize::None) {
        m_height = m_textHeight + 2 * GUTTER;
        if (!m_wordWrap) {
            // Rounded up so the widest line still fits: a text width of 40.3 gives 41 + 4 = 45.
            const double newWidth = std::ceil(m_textWidth) + 2 * GUTTER;
            const double oldWidth = m_width;
            m_width = newWidth;
            if (m_autoSize == TextAutoSize::Center) {
                // Going from width 100 to 45 moves x by 27.5, so the middle stays put; the Right
                // case moves it by the full 55.
                setX(x() + (oldWidth - newWidth) / 2);
            } else if (m_autoSize == TextAutoSize::Right) {
                setX(x() + oldWidth - newWidth);
            }
        }
    }
    invalidate(before.united(bounds()));
}

void TextField::setText(const QString& text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    relayout();
}

void TextField::setDefaultTextFormat(const TextFormat& format)
{
    m_format = format;
    relayout();
}

void TextField::setTextFormat(const TextFormat& format)
{
    m_format = format;
    relayout();
}

// m_text keeps its line breaks in either mode, so switching back to multiline shows them again.
void TextField::setMultiline(bool multiline)
{
    m_multiline = multiline;
    relayout();
}

void TextField::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    relayout();
}

void TextField::setAutoSize(TextAutoSize autoSize)
{
    m_autoSize = autoSize;
    relayout();
}

void TextField::setWidth(double width)
{
    // NaN, infinite and negative widths leave the box as it was; zero is accepted and makes
    // bounds() empty. With an auto size and no word wrap, relayout() then replaces this width by
    // the text's.
    if (std::isfinite(width) && width >= 0) {
        m_width = width;
        relayout();
    }
}

// Under an auto size the height given here does not last, because relayout() sets it from the
// text.
void TextField::setHeight(double height)
{
    if (std::isfinite(height) && height >= 0) {
        m_height = height;
        relayout();
    }
}

double TextField::textWidth() const
{
    return m_textWidth;
}

double TextField::textHeight() const
{
    return m_textHeight;
}

int TextField::numLines() const
{
    return m_lines;
}

// In the field's own coordinates, gutter included; the position set with setX() plays no part.
QRectF TextField::bounds() const
{
    if (m_width <= 0 || m_height <= 0) {
        return QRectF();
    }
    return QRectF(0, 0, m_width, m_height);
}

void TextField::paintContent(QPainter& painter) const
{
    if (m_text.isEmpty() || m_width <= 0 || m_height <= 0) {
        return;
    }
    const LaidOut laid =
        layOut(shownText(), m_format, m_wordWrap, std::max(1.0, m_width - 2 * GUTTER));
    // The glyphs are filled as outlines: drawn as glyph images, text blends with what lies
    // under it, so a layer flattened over transparent pixels (or copied into a bitmap) would not
    // look as the same text drawn straight on the canvas does.
    QPainterPath outlines;
    // Glyph positions already include each line's offset and alignment, while a glyph's path is
    // drawn about its own origin, so translating by the position is enough.
    for (const QGlyphRun& run : laid.layout->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            outlines.addPath(font.pathForGlyph(indexes[i]).translated(positions[i]));
        }
    }
    painter.save();
    // Set before the translation, so the clip covers the whole box with its gutter, and
    // intersected, so a clip already on the painter still holds.
    painter.setClipRect(QRectF(0, 0, m_width, m_height), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(GUTTER, GUTTER);
    // Only the low 24 bits count: 0xff102030 paints as 0x102030, fully opaque.
    painter.fillPath(outlines, QColor::fromRgb(m_format.color & 0xffffffu));
    painter.restore();
}

} // namespace platform::display
