#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace player {

class Seg;

// The playlist strip of the tutorial screen, 150 high: a row of Seg cells. Its handlers
// ("cancel_playlist", "show_playlist", "playlist_input") would be attached only for a start
// with web-page parameters, which the app never has, so the strip is never shown.
class ListLib final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListLib)

public:
    static constexpr int HEIGHT = 150;

    explicit ListLib(QWidget* parent = nullptr);

    // Adds a cell at the end of the row.
    Seg* addSeg(const QString& url, const QString& text);
    const QList<Seg*>& segs() const { return m_segs; }

private:
    QHBoxLayout* m_row;
    QList<Seg*> m_segs;
};

} // namespace player
