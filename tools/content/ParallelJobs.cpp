/*
 * Hands out job numbers from one shared atomic counter to the calling thread and a few helpers,
 * and holds their exceptions until all of them have stopped.
 */
#include "ParallelJobs.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace content {

void ParallelJobs::run(int count, int threads, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    // One slot per job: a number is taken by one thread only, so the writes need no lock.
    std::vector<std::exception_ptr> errors(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        // Checked before a number is taken: every job below a failed one still runs.
        while (!failed) {
            const int i = next++;
            if (i >= count)
                return;
            try {
                job(i);
            } catch (...) {
                errors[size_t(i)] = std::current_exception();
                failed = true;
            }
        }
    };
    const int n = std::clamp(threads, 1, count);
    {
        // The inner scope joins the helpers at its end, so `errors` is complete before it is read.
        std::vector<std::jthread> pool;
        for (int t = 1; t < n; ++t)
            pool.emplace_back(work);
        work();
    }
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

int ParallelJobs::defaultThreads()
{
    return std::max(1, QThread::idealThreadCount());
}

} // namespace content
