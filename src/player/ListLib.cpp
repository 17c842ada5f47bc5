/*
 * Lays out Seg cells from left to right at a fixed height, with a stretch at the end taking up the
 * spare width.
 */
#include "player/ListLib.h"

#include "player/Seg.h"

#include <QHBoxLayout>

namespace player {

ListLib::ListLib(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    setFixedHeight(HEIGHT);
    m_row->setContentsMargins(10, (HEIGHT - Seg::SIDE) / 2, 10, (HEIGHT - Seg::SIDE) / 2);
    m_row->setSpacing(10);
    m_row->addStretch(1);
}

Seg* ListLib::addSeg(const QString& url, const QString& text)
{
    auto* seg = new Seg(url, text, this);
    // Goes in before the stretch, which stays last.
    m_row->insertWidget(m_row->count() - 1, seg);
    m_segs.append(seg);
    return seg;
}

} // namespace player
