#pragma once

#include <functional>

namespace content {

/// Runs numbered jobs on a few threads. Jobs are started in their order, so a
/// job may wait for one of a lower number without a deadlock.
class ParallelJobs {
public:
    /// Runs job(0) .. job(count - 1), on at most `threads` threads (1 or less:
    /// on this thread, in order). Once a job throws, the jobs not started yet
    /// are skipped; after all threads stop, the exception of the job of the
    /// lowest number is rethrown.
    static void run(int count, int threads, const std::function<void(int)>& job);

    /// The threads a build uses when not told: the cores this process may run on.
    static int defaultThreads();
};

} // namespace content
