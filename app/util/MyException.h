#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

namespace boost::stacktrace {
template <class Allocator>
class basic_stacktrace;
}

/// The program's own failures. Carries a user-readable message and the stack
/// at the point of the throw, for the error log.
class MyException : public std::runtime_error {
public:
    explicit MyException(const QString& message);
    MyException(const MyException& other);
    MyException& operator=(const MyException& other);
    ~MyException() noexcept override;

    const QString& message() const { return m_message; }
    /// The stack at construction, one frame a line.
    QString stackTrace() const;

private:
    QString m_message;
    std::shared_ptr<const void> m_trace;
};
