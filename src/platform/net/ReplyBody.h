#pragma once

#include <QByteArray>
#include <QList>

namespace platform::net {

// The body of a reply as it arrived: one block when its length was announced (read in place
// into room made for it), else the blocks it came in. Copies share the blocks. Joining a large
// body of many blocks costs a copy of it: take() it where that does not hold up the event loop
// (the worker thread that decodes it).
class ReplyBody final {
public:
    ReplyBody() = default;
    explicit ReplyBody(QByteArray whole);
    explicit ReplyBody(QList<QByteArray> blocks);

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const QList<QByteArray>& blocks() const { return m_blocks; }

    // The body in one piece: free when it is one block, else a copy of its blocks.
    QByteArray joined() const;
    // The same, leaving this empty; blocks no other copy holds are let go as they are copied,
    // so the body costs little more than itself at the peak.
    QByteArray take();

private:
    QList<QByteArray> m_blocks;
    qsizetype m_size = 0;
};

} // namespace platform::net
