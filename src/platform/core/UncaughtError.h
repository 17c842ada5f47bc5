#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace platform::core {

// An error that no code of the app caught: what was thrown (its type and properties), a
// numeric code, where it was caught and, when known, the call stack. Every text in a report
// that reaches a handler has been scrubbed of secrets (see scrubSecrets).
struct UncaughtError final {
    QString type;
    QString message;
    int errorId = 0;
    // Further properties of the thrown value, in the order they are shown.
    QList<QPair<QString, QString>> properties;
    // The boundary that caught it, such as "timer" or "event".
    QString where;
    QString stackTrace;

    // The dump of the thrown value: its type, then its properties with their values.
    QString dump() const;

    static UncaughtError fromException(const std::exception& exception, const QString& where);
    static UncaughtError fromCurrentException(const QString& where);
};

using UncaughtErrorHandler = std::function<void(const UncaughtError&)>;

// The one way out for uncaught errors: hands a scrubbed copy of error to the installed
// handler (by default: one line on stderr). A handler that throws, or reports again from
// inside itself, falls back to stderr.
void reportUncaughtError(const UncaughtError& error);
// Reports the exception being handled; call it from inside a catch block.
void reportCurrentException(const QString& where);

// Installs the app's handler; an empty handler restores the stderr default. Returns the one
// installed before.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);

// Replaces the values of "key=" and "token=" pairs (any case, also inside longer names such as
// "api_key=") and every registered secret value with "***".
QString scrubSecrets(const QString& text);
// Registers a secret value (a deployment key) so that it never appears in a report.
void registerSecret(const QString& value);

// Runs f at a handler boundary: an exception it throws is reported, not passed on. Returns
// false when f threw.
template <typename F> bool runGuarded(const QString& where, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportCurrentException(where);
        return false;
    }
}

} // namespace platform::core
