#pragma once

#include <QImage>
#include <QMargins>
#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace platform::ui {

// A picture that dresses a control: an image at some density (its devicePixelRatio: 1 for a
// plain file, 2 for the "@2x" file beside it) and, for pictures that stretch, the margins of the
// part that keeps its size (corners and edges, in layout units); the middle stretches. A null
// picture draws nothing.
class SkinPicture final {
public:
    SkinPicture() = default;
    SkinPicture(QImage image, QMargins fixed = {});

    // Loads path, or its "@2x" sibling when the screen is denser than 1 and one exists.
    static SkinPicture load(const QString& path, QMargins fixed = {});
    static SkinPicture load(const QString& path, qreal density, QMargins fixed = {});
    // The density of the app's screen (1 without a screen).
    static qreal screenDensity();

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QMargins fixedMargins() const { return m_fixed; }
    // Size in layout units.
    QSizeF size() const;

    // Draws the picture over target: stretched as a whole when it has no fixed margins, else
    // the corners at their size, the edges along one axis and the middle along both.
    void draw(QPainter& painter, const QRectF& target) const;

private:
    QImage m_image;
    QMargins m_fixed;
};

} // namespace platform::ui
