#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/TextFormat.h"

namespace platform::display {

enum class TextAutoSize { None, Left, Center, Right };

// A node that shows plain text in one format inside a width × height box, with a 2-pixel
// gutter on every side. With wordWrap the text wraps at the box width; with an auto size the
// box takes the height of its text (and, without wordWrap, its width: Left keeps x, Center
// keeps the middle, Right keeps the right edge). Without multiline, line breaks in the text
// are shown as spaces.
class TextField final : public DisplayObject {
public:
    static constexpr double GUTTER = 2.0;

    TextField();
    ~TextField() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    // The format of text set from now on; setTextFormat formats the text already held.
    const TextFormat& defaultTextFormat() const { return m_format; }
    void setDefaultTextFormat(const TextFormat& format);
    void setTextFormat(const TextFormat& format);

    bool multiline() const { return m_multiline; }
    void setMultiline(bool multiline);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    TextAutoSize autoSize() const { return m_autoSize; }
    void setAutoSize(TextAutoSize autoSize);

    double width() const { return m_width; }
    double height() const { return m_height; }
    void setWidth(double width);
    void setHeight(double height);

    // Size of the laid-out text, without the gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    QRectF bounds() const override;
    void paintContent(QPainter& painter) const override;

private:
    void relayout();
    QString shownText() const;

    QString m_text;
    TextFormat m_format;
    bool m_multiline = false;
    bool m_wordWrap = false;
    TextAutoSize m_autoSize = TextAutoSize::None;
    double m_width = 100.0;
    double m_height = 100.0;
    double m_textWidth = 0.0;
    double m_textHeight = 0.0;
    int m_lines = 0;
};

} // namespace platform::display
