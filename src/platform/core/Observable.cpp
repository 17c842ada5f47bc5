#include "platform/core/Observable.h"

namespace platform::core {

namespace {
// Queued or cross-thread delivery of the event needs the type registered once.
const int propertyChangeEventType = qRegisterMetaType<PropertyChangeEvent>();
} // namespace

} // namespace platform::core
