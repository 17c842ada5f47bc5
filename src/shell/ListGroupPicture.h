#pragma once

#include "platform/ui/SkinPicture.h"

#include <QWidget>

namespace shell {

// A row background of a grouped list: its picture at 100 % of its parent's width and height,
// beneath the parent's other children, following the parent's size. It takes no taps.
class ListGroupPicture : public QWidget {
    Q_OBJECT

public:
    const platform::ui::SkinPicture& picture() const { return m_picture; }

protected:
    ListGroupPicture(const QString& pictureName, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitParent();

    platform::ui::SkinPicture m_picture;
};

} // namespace shell
