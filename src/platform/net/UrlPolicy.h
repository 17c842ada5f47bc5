#pragma once

class QUrl;

namespace platform::net {

// True for an absolute http or https URL with a host: the only URLs the app fetches, whatever
// a reply, a recording or a brush list names.
bool isFetchableUrl(const QUrl& url);

} // namespace platform::net
