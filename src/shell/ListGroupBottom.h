#pragma once

#include "shell/ListGroupPicture.h"

namespace shell {

// The background of the last row of a grouped list (the picture listgroup_btm).
class ListGroupBottom final : public ListGroupPicture {
    Q_OBJECT

public:
    static inline const QString PICTURE = QStringLiteral("listgroup_btm");

    explicit ListGroupBottom(QWidget* parent) : ListGroupPicture(PICTURE, parent) {}
};

} // namespace shell
