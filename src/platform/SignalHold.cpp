/*
 * Blocks a set of signals in the calling thread for as long as an object lives, then puts the
 * thread's earlier mask back.
 */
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

SignalHold::SignalHold() {
    sigset_t held = terminatingSignals();
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() {
    // Restores the saved mask instead of unblocking, so an inner hold that ends leaves the outer
    // one in force.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace tessix
