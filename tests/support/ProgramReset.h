#pragma once

namespace testsupport {

/// Forgets every process-wide value of the program (main app, panels, open
/// modules, caches), so the next start is like a new process's.
void resetProgramState();

} // namespace testsupport
