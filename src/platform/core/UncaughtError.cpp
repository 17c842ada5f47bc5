/*
 * Turns exceptions into reports, scrubs them and passes them to the installed handler or to
 * stderr. A catch block calls reportCurrentException, which builds an UncaughtError by rethrowing;
 * reportUncaughtError then cleans a copy and picks the destination. Handler, secrets and nesting
 * depth share one mutex, which is held only briefly because scrubbing locks it again.
 */
#include "platform/core/UncaughtError.h"

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace platform::core {

namespace {

const QString SCRUBBED = QStringLiteral("***");

struct ReportState {
    QMutex mutex;
    UncaughtErrorHandler handler;
    QStringList secrets;
    int depth = 0;
};

ReportState& state()
{
    static ReportState instance;
    return instance;
}

QString demangle(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

void writeToStderr(const UncaughtError& error)
{
    QString line = QStringLiteral("Uncaught error");
    if (!error.where.isEmpty()) {
        line += QStringLiteral(" (") + error.where + QLatin1Char(')');
    }
    line += QStringLiteral(": ") + error.dump();
    if (!error.stackTrace.isEmpty()) {
        line += QLatin1Char('\n') + error.stackTrace;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

UncaughtError scrubbed(const UncaughtError& error)
{
    UncaughtError copy = error;
    copy.type = scrubSecrets(copy.type);
    copy.message = scrubSecrets(copy.message);
    copy.where = scrubSecrets(copy.where);
    copy.stackTrace = scrubSecrets(copy.stackTrace);
    for (auto& property : copy.properties) {
        // A property named like a secret keeps its name and loses its value.
        const QString pair = scrubSecrets(property.first + QLatin1Char('=') + property.second);
        // Scrubbing name and value together lets the name take part in the match: "token" with
        // "abc" becomes "token=***", and skipping 6 characters leaves "***".
        property.second = pair.mid(property.first.size() + 1);
        property.first = scrubSecrets(property.first);
    }
    return copy;
}

} // namespace

QString UncaughtError::dump() const
{
    QString text = type.isEmpty() ? QStringLiteral("Error") : type;
    text += QStringLiteral(" message=") + message;
    text += QStringLiteral(" errorID=") + QString::number(errorId);
    for (const auto& [name, value] : properties) {
        text += QLatin1Char(' ') + name + QLatin1Char('=') + value;
    }
    return text;
}

UncaughtError UncaughtError::fromException(const std::exception& exception, const QString& where)
{
    UncaughtError error;
    // Through the reference, typeid gives the class actually thrown, not std::exception.
    error.type = demangle(typeid(exception).name());
    error.message = QString::fromUtf8(exception.what());
    error.where = where;
    return error;
}

UncaughtError UncaughtError::fromCurrentException(const QString& where)
{
    try {
        // Rethrows the active exception to sort it by type. With none active this would end the
        // program, so call it only while one is being handled.
        throw;
    } catch (const std::exception& exception) {
        return fromException(exception, where);
    } catch (...) {
        UncaughtError error;
        const std::type_info* type = abi::__cxa_current_exception_type();
        error.type = type ? demangle(type->name()) : QStringLiteral("unknown");
        error.message = QStringLiteral("a value that is not an exception was thrown");
        error.where = where;
        return error;
    }
}

void reportUncaughtError(const UncaughtError& error)
{
    UncaughtError clean;
    UncaughtErrorHandler handler;
    bool nested = false;
    {
        ReportState& s = state();
        QMutexLocker lock(&s.mutex);
        // The handler is copied under the lock and called after its release, so it can report or
        // install another handler without deadlock.
        handler = s.handler;
        // A depth above 0 means a report is already under way; sending this one to stderr keeps a
        // handler from calling itself endlessly.
        nested = s.depth > 0;
        ++s.depth;
    }
    try {
        clean = scrubbed(error);
        if (handler && !nested) {
            handler(clean);
        } else {
            writeToStderr(clean);
        }
    } catch (...) {
        // If scrubbing itself threw, clean is still empty, so no unscrubbed text is printed.
        writeToStderr(clean);
    }
    QMutexLocker lock(&state().mutex);
    --state().depth;
}

void reportCurrentException(const QString& where)
{
    try {
        reportUncaughtError(UncaughtError::fromCurrentException(where));
    } catch (...) {
        // A fixed text needs no string building, which may be what just failed.
        std::fputs("Uncaught error: the error report failed\n", stderr);
    }
}

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    QMutexLocker lock(&state().mutex);
    return std::exchange(state().handler, std::move(handler));
}

QString scrubSecrets(const QString& text)
{
    // A value runs up to a space, quote, separator or closing bracket, so "api_key=abc&x=1"
    // becomes "api_key=***&x=1".
    static const QRegularExpression pairs(
        QStringLiteral("(key|token)(\\s*=\\s*)[^&\\s\"',;)}\\]]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.replace(pairs, QStringLiteral("\\1\\2") + SCRUBBED);
    QStringList secrets;
    {
        QMutexLocker lock(&state().mutex);
        // Works on a copy, so the replacements run without holding the lock.
        secrets = state().secrets;
    }
    for (const QString& secret : secrets) {
        result.replace(secret, SCRUBBED);
    }
    return result;
}

void registerSecret(const QString& value)
{
    // Very short values would blot out ordinary words of a report.
    if (value.size() < 4) {
        return;
    }
    QMutexLocker lock(&state().mutex);
    if (!state().secrets.contains(value)) {
        state().secrets.append(value);
    }
}

} // namespace platform::core
