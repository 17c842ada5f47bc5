/*
 * Holds a reply body as a list of non-empty blocks with their total size, and joins them on
 * request, copying bytes just when there are several blocks.
 */
#include "platform/net/ReplyBody.h"

#include <utility>

namespace platform::net {

ReplyBody::ReplyBody(QByteArray whole) : m_size(whole.size())
{
    if (!whole.isEmpty())
        m_blocks.append(std::move(whole));
}

ReplyBody::ReplyBody(QList<QByteArray> blocks) : m_blocks(std::move(blocks))
{
    // Blocks of 3, 0 and 5 bytes become two blocks with a size of 8; dropping empty ones lets a
    // lone filled block skip the copy.
    m_blocks.removeIf([](const QByteArray& block) { return block.isEmpty(); });
    for (const QByteArray& block : std::as_const(m_blocks))
        m_size += block.size();
}

QByteArray ReplyBody::joined() const
{
    if (m_blocks.size() == 1)
        return m_blocks.front();
    QByteArray whole;
    whole.reserve(m_size);
    for (const QByteArray& block : m_blocks)
        whole += block;
    return whole;
}

QByteArray ReplyBody::take()
{
    QList<QByteArray> blocks = std::exchange(m_blocks, {});
    const qsizetype size = std::exchange(m_size, 0);
    if (blocks.size() == 1)
        return std::move(blocks.front());
    QByteArray whole;
    whole.reserve(size);
    for (QByteArray& block : blocks) {
        whole += block;
        block = QByteArray();
    }
    return whole;
}

} // namespace platform::net
