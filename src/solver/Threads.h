// Work shared among threads: the calling thread and helpers that hold the terminating signals, so
// that a signal still reaches the program's own thread.
#pragma once

#include <functional>

namespace tessix::solver {

// As many threads as the machine runs at once, at least one.
unsigned machineThreads();

// Runs body(k) for k = 0 .. threads - 1 side by side, body(0) on the calling thread. Where no
// more threads can be had, fewer run, so the bodies must share their work rather than split it
// up front. Once all have ended, the first exception any of them threw is thrown on.
void runTogether(unsigned threads, const std::function<void(unsigned)>& body);

}  // namespace tessix::solver
