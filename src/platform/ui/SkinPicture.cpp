/*
 * Loads an image with its density and draws it either stretched whole or cut into nine cells
 * around fixed margins. Sizes and margins are in layout units and are turned into image pixels by
 * the density only when drawing. A file that can't be loaded gives a null picture.
 */
#include "platform/ui/SkinPicture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace platform::ui {

SkinPicture::SkinPicture(QImage image, QMargins fixed) : m_image(std::move(image)), m_fixed(fixed)
{
}

qreal SkinPicture::screenDensity()
{
    // The cast also gives null without an application object or with a non-GUI one, and the
    // density is then 1.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return app->devicePixelRatio();
    }
    return 1;
}

SkinPicture SkinPicture::load(const QString& path, QMargins fixed)
{
    return load(path, screenDensity(), fixed);
}

SkinPicture SkinPicture::load(const QString& path, qreal density, QMargins fixed)
{
    // Any density above 1, such as 1.5 or 3, looks for the double-size file, and falls through to
    // the plain one if that can't be loaded.
    if (density > 1) {
        const QFileInfo info(path);
        const QString dense = info.path() + QStringLiteral("/") + info.completeBaseName() +
                              QStringLiteral("@2x.") + info.suffix();
        QImage image(dense);
        if (!image.isNull()) {
            // With this a file 44 pixels wide counts as 22 units, the same layout size as its
            // plain version.
            image.setDevicePixelRatio(2);
            return SkinPicture(image, fixed);
        }
    }
    QImage image(path);
    image.setDevicePixelRatio(1);
    return SkinPicture(image, fixed);
}

QSizeF SkinPicture::size() const
{
    return m_image.deviceIndependentSize();
}

void SkinPicture::draw(QPainter& painter, const QRectF& target) const
{
    if (m_image.isNull() || target.isEmpty()) {
        return;
    }
    const qreal ratio = m_image.devicePixelRatio();
    if (m_fixed.isNull()) {
        // The source rectangle is in pixels, so it uses the image's raw size and not size().
        painter.drawImage(target, m_image, QRectF(QPointF(0, 0), QSizeF(m_image.size())));
        return;
    }
    // Fixed parts shrink together when the target is smaller than they are.
    const QSizeF own = size();
    // With left and right margins of 10 and a target 12 wide the scale is 12 / 20 = 0.6: both
    // sides get 6 and the middle nothing. The inner maximum avoids dividing by zero when there are
    // no side margins.
    const qreal sx =
        std::min(1.0, target.width() / std::max(1.0, qreal(m_fixed.left() + m_fixed.right())));
    const qreal sy =
        std::min(1.0, target.height() / std::max(1.0, qreal(m_fixed.top() + m_fixed.bottom())));
    // Four cut lines on each axis bound three columns and three rows; source and target lines pair
    // up by index.
    const qreal srcX[] = {0, qreal(m_fixed.left()), own.width() - m_fixed.right(), own.width()};
    const qreal srcY[] = {0, qreal(m_fixed.top()), own.height() - m_fixed.bottom(), own.height()};
    const qreal dstX[] = {target.left(), target.left() + m_fixed.left() * sx,
                          target.right() - m_fixed.right() * sx, target.right()};
    const qreal dstY[] = {target.top(), target.top() + m_fixed.top() * sy,
                          target.bottom() - m_fixed.bottom() * sy, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // At density 2 a margin of 10 units ends at pixel 20.
            const QRectF source(QPointF(srcX[column] * ratio, srcY[row] * ratio),
                                QPointF(srcX[column + 1] * ratio, srcY[row + 1] * ratio));
            const QRectF destination(QPointF(dstX[column], dstY[row]),
                                     QPointF(dstX[column + 1], dstY[row + 1]));
            // Cells without area are skipped, such as those of a zero margin or a middle squeezed
            // out by the fixed parts.
            if (source.width() > 0 && source.height() > 0 && destination.width() > 0 &&
                destination.height() > 0) {
                painter.drawImage(destination, m_image, source);
            }
        }
    }
}

} // namespace platform::ui
