#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace platform::core {

// The error side of a Result: a message fit for the debug log (never a secret).
struct Error {
    QString message;
};

// The outcome of an operation that can fail on outside input: a value or an Error.
// Parsers and decoders return this instead of throwing.
template<typename T>
class [[nodiscard]] Result final {
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Error error) : m_state(std::move(error)) {}

    static Result failure(const QString& message) { return Result(Error{message}); }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const QString& error() const { return std::get<Error>(m_state).message; }

private:
    std::variant<T, Error> m_state;
};

// Result for operations with no value.
template<>
class [[nodiscard]] Result<void> final {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error.message)) {}

    static Result failure(const QString& message) { return Result(Error{message}); }

    bool ok() const { return !m_error.has_value(); }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return *m_error; }

private:
    std::optional<QString> m_error;
};

} // namespace platform::core
