/*
 * Builds links by putting percent-encoded values into fixed templates; nothing is opened or sent
 * here.
 */
#include "platform/device/ShareLinks.h"

namespace platform::device {

QString ShareLinks::encode(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

namespace {

QUrl fromEncoded(const QString& text)
{
    // The text is already encoded, and "%26" must stay so: a plain "&" would start another
    // parameter.
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

QUrl ShareLinks::mail(const QString& subject, const QString& body)
{
    // One arg() call fills both places; chained calls would read a comma in the subject, "%2C", as
    // place 2.
    return fromEncoded(
        QStringLiteral("mailto:?subject=%1&body=%2").arg(encode(subject), encode(body)));
}

QUrl ShareLinks::twitter(const QString& text)
{
    return fromEncoded(
        QStringLiteral("https://twitter.com/intent/tweet?text=%1").arg(encode(text)));
}

QUrl ShareLinks::facebookShare(const QString& link)
{
    return fromEncoded(
        QStringLiteral("https://www.facebook.com/sharer/sharer.php?u=%1").arg(encode(link)));
}

QUrl ShareLinks::facebookFeed(const QString& appId, const QString& link)
{
    return fromEncoded(QStringLiteral("https://www.facebook.com/dialog/feed?app_id=%1&link=%2")
                           .arg(encode(appId), encode(link)));
}

} // namespace platform::device
