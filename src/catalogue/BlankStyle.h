#pragma once

#include <memory>

namespace catalogue {

// The blank style object every property of an entity reports: it carries nothing; what
// matters to callers is only that all properties of one entity share one such object.
struct BlankStyle final {};

using StylePtr = std::shared_ptr<const BlankStyle>;

} // namespace catalogue
