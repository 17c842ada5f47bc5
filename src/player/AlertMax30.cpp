/*
 * Builds a fixed-size notice from a wrapped label above a button, and paints the rounded white
 * panel behind them itself.
 */
#include "player/AlertMax30.h"

#include "platform/ui/PopUpManager.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace player {

AlertMax30::AlertMax30(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(MESSAGE, this)), m_close(new QPushButton(CLOSE_TEXT, this))
{
    setFixedSize(WIDTH, HEIGHT);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    connect(m_close, &QPushButton::clicked, this, [this] {
        // Only a registered pop-up is taken off the manager; hiding afterwards also closes the
        // notice where it is a plain child widget.
        if (platform::ui::PopUpManager::isPopUp(this)) {
            platform::ui::PopUpManager::removePopUp(this);
        }
        hide();
    });
}

void AlertMax30::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
    painter.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel pen on whole pixels, so the border is not clipped
    // at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace player
