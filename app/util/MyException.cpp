/*
 * Records the call stack when a failure is constructed and turns it into text on request.
 */
#include "util/MyException.h"

#include "util/MyStackTrace.h"

#include <boost/stacktrace.hpp>

#include <sstream>

namespace {
using Trace = boost::stacktrace::stacktrace;
}

// The trace leaves out the topmost frame and keeps at most 64; copies of the exception share it
// through the pointer.
MyException::MyException(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message),
      m_trace(mystacktrace::recorded() ? std::make_shared<Trace>(1, 64) : nullptr)
{
    // Frames are only resolved to names when the trace is printed.
}

bool mystacktrace::recorded()
{
#ifdef LUMENVERSE_NO_STACKTRACE
    return false;
#else
    return true;
#endif
}

MyException::MyException(const MyException& other) = default;
MyException& MyException::operator=(const MyException& other) = default;
MyException::~MyException() noexcept = default;

QString MyException::stackTrace() const
{
    // No trace was recorded in a build with LUMENVERSE_NO_STACKTRACE.
    if (!m_trace)
        return {};
    std::ostringstream out;
    out << *static_cast<const Trace*>(m_trace.get());
    return QString::fromStdString(out.str());
}
