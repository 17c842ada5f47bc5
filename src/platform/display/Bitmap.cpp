/*
 * Draws a shared BitmapData and registers with it as a viewer, so that pixel edits come back
 * through pixelsChanged() and mark just the edited area. Registration has to follow m_data: a swap
 * leaves the old data before joining the new.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/BitmapData.h"

#include <QPainter>

namespace platform::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing)
    : m_data(std::move(data)), m_smoothing(smoothing)
{
    if (m_data) {
        m_data->addViewer(this);
    }
}

Bitmap::~Bitmap()
{
    if (m_data) {
        m_data->removeViewer(this);
    }
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data)
{
    if (data == m_data) {
        return;
    }
    const QRectF before = bounds();
    if (m_data) {
        m_data->removeViewer(this);
    }
    m_data = std::move(data);
    if (m_data) {
        m_data->addViewer(this);
    }
    // Covers the old and the new extent, so that a smaller bitmap also clears what the larger one
    // had covered.
    invalidate(before.united(bounds()));
}

void Bitmap::setSmoothing(bool smoothing)
{
    if (smoothing == m_smoothing) {
        return;
    }
    m_smoothing = smoothing;
    invalidateAll();
}

QRectF Bitmap::bounds() const
{
    if (!m_data || m_data->isNull()) {
        return QRectF();
    }
    return QRectF(0, 0, m_data->width(), m_data->height());
}

void Bitmap::paintContent(QPainter& painter) const
{
    if (!m_data || m_data->isNull()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing);
    painter.drawImage(QPointF(0, 0), m_data->image());
    painter.restore();
}

} // namespace platform::display
