/*
 * Runs one body on the calling thread and its helpers, waits for them all, and then passes on the
 * first failure recorded.
 */
#include "solver/Threads.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/SignalHold.h"

namespace tessix::solver {

// The library may answer 0 when it cannot tell the number.
unsigned machineThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void runTogether(unsigned threads, const std::function<void(unsigned)>& body) {
    std::mutex mutex;
    std::exception_ptr failure;
    auto guarded = [&](unsigned k) {
        try {
            body(k);
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        // A jthread joins when destroyed, so leaving this scope waits for the helpers before
        // `failure` is read or `guarded` goes away.
        std::vector<std::jthread> helpers;
        helpers.reserve(threads > 0 ? threads - 1 : 0);
        for (unsigned k = 1; k < threads; ++k) {
            try {
                helpers.push_back(startHoldingSignals([&guarded, k] { guarded(k); }));
            } catch (const std::system_error&) {
                break;
            }
        }
        guarded(0);
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tessix::solver
