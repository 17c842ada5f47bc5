#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace shell {

// The title of a dressed action bar: two single-line text fields, the title above and its
// shadow beneath, one pixel lower, in the shadow colour ("textShadowColor") at the shadow's
// opacity ("textShadowAlpha"). Both take the bar's text styles (its font, "fontSize",
// "fontWeight", "color"); neither can be edited or selected. When the title is wider than the
// component, the title field is cut short with an ellipsis and the shadow shows the same cut text;
// more room shows it whole again.
class TitleDisplayComponent final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleDisplayComponent)

public:
    // What one field shows and where, in the component's coordinates.
    struct Field {
        QString text;
        QRectF geometry;
        QColor color;
        qreal opacity = 1.0;
    };

    explicit TitleDisplayComponent(QWidget* parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // The shown title is cut short.
    bool isTruncated() const;
    // The title field's text baseline, in the component's coordinates.
    qreal baselinePosition() const;

    // "left", "center" or "right", within the fields.
    QString textAlign() const { return m_textAlign; }
    void setTextAlign(const QString& align);

    // Reads the text styles again (the bar's changed).
    void stylesChanged();

    const Field& titleField() const { return m_titleField; }
    const Field& shadowField() const { return m_shadowField; }

    // The title field's preferred size with the whole title.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setTitleFieldText(const QString& text);
    void layoutFields();
    void readStyles();

    QString m_title;
    QString m_textAlign = QStringLiteral("left");
    Field m_titleField;
    Field m_shadowField;
};

} // namespace shell
