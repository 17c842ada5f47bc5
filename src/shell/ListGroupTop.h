#pragma once

#include "shell/ListGroupPicture.h"

namespace shell {

// The background of the first row of a grouped list (the picture listgroup_top).
class ListGroupTop final : public ListGroupPicture {
    Q_OBJECT

public:
    static inline const QString PICTURE = QStringLiteral("listgroup_top");

    explicit ListGroupTop(QWidget* parent) : ListGroupPicture(PICTURE, parent) {}
};

} // namespace shell
