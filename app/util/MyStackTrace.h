#pragma once

namespace mystacktrace {

/// False in builds made without stack traces (the fuzz build: resolving a
/// trace for every rejected input would dominate its run time).
bool recorded();

} // namespace mystacktrace
