/*
 * Masks key and token values in text with one case-insensitive pattern.
 */
#include "platform/net/Secrets.h"

#include <QRegularExpression>

namespace platform::net {

QString scrubSecrets(const QString& text)
{
    // "api_key=abc&x=1" becomes "api_key=***&x=1", while "monkey=5" stays, as a letter precedes
    // "key".
    static const QRegularExpression secret(
        QStringLiteral("(?<![A-Za-z0-9])((?:key|token)(?:=|%3D))[^&\\s#\"'<>]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString scrubbed = text;
    scrubbed.replace(secret, QStringLiteral("\\1***"));
    return scrubbed;
}

} // namespace platform::net
