// Holds back the signals that would end the program, for the few system calls that must not be
// cut in half (making, writing and renaming a temporary file). A signal that comes meanwhile is
// delivered the moment the hold ends, so the program still ends by it, only a moment later.
// Only SIGKILL and SIGSTOP, which no program can hold, get through.
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace tessix {

// Every signal whose default is to end the program and that another process or the terminal
// sends (the errors a program causes itself, such as SIGSEGV, are not among them). SIGXFSZ is,
// so that a write past the file-size limit fails with its error first.
sigset_t terminatingSignals();

class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t previous_{};
};

#if defined(__cpp_lib_jthread)  // not in every standard library yet (Emscripten's lacks it)
// Starts a thread that holds the terminating signals all its life. A signal sent to the process
// goes to any thread that does not hold it, so every helper thread is started this way: then the
// signals reach the program's own thread, and wait while it holds them.
template <class Body>
std::jthread startHoldingSignals(Body&& body) {
    SignalHold hold;  // a new thread starts with its creator's mask
    return std::jthread(std::forward<Body>(body));
}
#endif

}  // namespace tessix
