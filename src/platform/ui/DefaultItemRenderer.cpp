/*
 * Shows a list item as a line of text or, for the list's busy placeholder, as a spinner.
 * dataChanged() asks the owning list which one applies and switches the two child widgets; the
 * background and selection colour are painted beneath them.
 */
#include "platform/ui/DefaultItemRenderer.h"

#include "platform/ui/BusyIndicator.h"
#include "platform/ui/List.h"

#include <QLabel>
#include <QPainter>
#include <QVariantMap>

namespace platform::ui {

DefaultItemRenderer::DefaultItemRenderer(QWidget* parent)
    : ItemRenderer(parent), m_label(new QLabel(this)), m_busy(new BusyIndicator(this))
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_busy->hide();
}

QString DefaultItemRenderer::labelOf(const QVariant& item, const QString& labelField)
{
    // Object items are read by property; a null pointer gives an empty label.
    if (item.metaType().flags() & QMetaType::PointerToQObject) {
        const QObject* object = item.value<QObject*>();
        return object ? object->property(labelField.toUtf8().constData()).toString() : QString();
    }
    // Text items skip the map lookup, and an item whose map comes out empty falls through to
    // toString().
    if (item.canConvert<QVariantMap>() && item.metaType() != QMetaType::fromType<QString>()) {
        const QVariantMap map = item.toMap();
        if (!map.isEmpty()) {
            return map.value(labelField).toString();
        }
    }
    return item.toString();
}

void DefaultItemRenderer::dataChanged()
{
    const bool busy = owner() && owner()->isBusyItem(data());
    // Visibility also starts and stops the spinner's timer.
    m_busy->setVisible(busy);
    m_label->setVisible(!busy);
    // Without an owner the row is never busy and reads the field "label".
    m_label->setText(
        busy ? QString()
             : labelOf(data(), owner() ? owner()->labelField() : QStringLiteral("label")));
    update();
}

void DefaultItemRenderer::selectedChanged()
{
    update();
}

void DefaultItemRenderer::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect().adjusted(12, 0, -12, 0));
    // A 200 × 44 row gets a 32 wide spinner at (84, 6); a 30 high row gets one of 22.
    const int side = qMin(height() - 8, 32);
    m_busy->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void DefaultItemRenderer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), isSelected() ? QColor(205, 225, 245) : QColor(255, 255, 255));
    p.setPen(QColor(220, 220, 220));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

} // namespace platform::ui
