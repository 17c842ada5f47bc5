#pragma once

#include <QString>
#include <QUrl>

namespace platform::device {

// Share links for programs outside the app, every value percent-encoded so that "&", "?",
// "#" and non-ASCII text reach the other side unchanged.
class ShareLinks final {
public:
    ShareLinks() = delete;

    // mailto:?subject=…&body=…
    static QUrl mail(const QString& subject, const QString& body);
    // The Twitter composer's web intent with the text.
    static QUrl twitter(const QString& text);
    // The social network's web share page for a link.
    static QUrl facebookShare(const QString& link);
    // The social network's "feed" dialog on the web for an app id and a link.
    static QUrl facebookFeed(const QString& appId, const QString& link);

    static QString encode(const QString& value);
};

} // namespace platform::device
