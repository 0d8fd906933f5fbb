#include "platform/SignalHold.h"

#include <pthread.h>

#include <initializer_list>

namespace tessix {

sigset_t terminatingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                             SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU, SIGXFSZ, SIGSTKFLT}) {
        sigaddset(&set, signalNumber);
    }
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

// The mask is the calling thread's: a signal sent to the process goes to a thread that does not
// hold it, so the program's other threads must start with these signals held.
SignalHold::SignalHold() {
    sigset_t held = terminatingSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tessix
