#pragma once

#include "devtools/sample-generator/SampleTutorial.h"

#include <QList>
#include <QString>

namespace devtools {

// The tutorials and categories of the sample site.
struct SampleCatalogue final {
    SampleCatalogue() = delete;

    static QList<SampleTutorial> tutorials();
    // The categories as (category_id, name), in side-menu order.
    static QList<std::pair<QString, QString>> categories();
};

} // namespace devtools
