#pragma once

#include "util/MyException.h"

/// A request that failed on the way (no connection, time-out, a cut or
/// unreadable answer), as opposed to an error the service itself reported.
class MyIOException : public MyException {
public:
    using MyException::MyException;
};
