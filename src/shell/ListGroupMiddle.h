#pragma once

#include "shell/ListGroupPicture.h"

namespace shell {

// The background of the middle row of a grouped list (the picture listgroup_mid).
class ListGroupMiddle final : public ListGroupPicture {
    Q_OBJECT

public:
    static inline const QString PICTURE = QStringLiteral("listgroup_mid");

    explicit ListGroupMiddle(QWidget* parent) : ListGroupPicture(PICTURE, parent) {}
};

} // namespace shell
