#pragma once

#include <QString>
#include <QWidget>

namespace player {

// One cell of the playlist strip: a tutorial's address and its text, 100 × 100.
class Seg final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Seg)

public:
    static constexpr int SIDE = 100;

    Seg(QString url, QString text, QWidget* parent = nullptr);

    const QString& url() const { return m_url; }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_url;
    QString m_text;
};

} // namespace player
