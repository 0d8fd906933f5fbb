#include "platform/terminal/TerminalSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/terminal/OutputBuffer.h"

namespace tessix {

namespace {

constexpr int signalCount = NSIG;

// Faults come from the instruction that runs: they cannot wait for the terminal call to end.
bool isFault(int signalNumber) {
    switch (signalNumber) {
        case SIGILL:
        case SIGTRAP:
        case SIGABRT:
        case SIGBUS:
        case SIGFPE:
        case SIGSEGV:
        case SIGSYS:
            return true;
        default:
            return false;
    }
}

// What the signal handler may reach. A handler takes no arguments, so this one record is the
// program's only mutable global: flags the handler raises for the game's thread, and what it
// needs to give the terminal back by itself when the game is busy elsewhere.
struct Shared {
    // Who may write to the terminal: 0 nobody, 1 the game's thread in a terminal call, 2 a
    // handler giving the terminal back before it ends the program.
    std::atomic<int> owner{0};
    volatile sig_atomic_t installed = 0;
    volatile sig_atomic_t restorable = 0;
    volatile sig_atomic_t terminate = 0;  // the signal that ends the program, once it came
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t stopRequested = 0;
    int wakeWrite = -1;
    int inFd = STDIN_FILENO;
    int outFd = STDOUT_FILENO;
    termios original{};
    char restoreBytes[2048] = {};
    std::size_t restoreLength = 0;
    char bytesLog[4096] = {};
    std::atomic<std::uint64_t>* counter = nullptr;
    bool handled[signalCount] = {};
    struct sigaction previous[signalCount] = {};
};

Shared shared;

static_assert(std::atomic<int>::is_always_lock_free);

// Writes a count and a line end to a file; safe in a signal handler.
void writeCountFile(const char* path, std::uint64_t count) {
    if (path[0] == '\0') return;
    char text[32];
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + count % 10);
        count /= 10;
    } while (count > 0);
    for (std::size_t i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
    text[n] = '\n';
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::atomic<std::uint64_t> ignored{0};
    writeFully(fd, text, n + 1, ignored);
    close(fd);
}

// Gives the terminal back from within a handler: only async-signal-safe calls, with the bytes
// prepared when the terminal was taken over.
void restoreFromHandler() {
    if (!shared.restorable) return;
    shared.restorable = 0;
    tcsetattr(shared.inFd, TCSANOW, &shared.original);
    writeFully(shared.outFd, shared.restoreBytes, shared.restoreLength, *shared.counter);
    writeCountFile(shared.bytesLog, shared.counter->load(std::memory_order_relaxed));
}

void wake() {
    if (shared.wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(shared.wakeWrite, &byte, 1);
    }
}

void onSignal(int signalNumber, siginfo_t* info, void*) {
    const int savedErrno = errno;
    if (isFault(signalNumber)) {
        // The terminal first; then whoever handled the fault before (a sanitizer, or the
        // standard action) gets it: again from the instruction, or sent again.
        restoreFromHandler();
        sigaction(signalNumber, &shared.previous[signalNumber], nullptr);
        if (info == nullptr || info->si_code <= 0) raise(signalNumber);
        errno = savedErrno;
        return;
    }
    switch (signalNumber) {
        case SIGWINCH:
            shared.resized = 1;
            break;
        case SIGCONT:
            shared.continued = 1;
            break;
        case SIGTSTP:
            shared.stopRequested = 1;
            break;
        case SIGCHLD:
            break;
        default: {
            shared.terminate = signalNumber;
            // Outside a terminal call the game might not come back to the terminal for a long
            // time: the handler gives it back and ends the program at once.
            int expected = 0;
            if (shared.owner.compare_exchange_strong(expected, 2)) {
                restoreFromHandler();
                dieOfSignal(signalNumber);
            }
            break;
        }
    }
    wake();
    errno = savedErrno;
}

void install(int signalNumber, bool restart) {
    struct sigaction action {};
    action.sa_sigaction = onSignal;
    sigfillset(&action.sa_mask);
    // Restarted calls keep the game's file access free of interruptions while the window is
    // resized; a terminating signal interrupts, so that a blocked write to the terminal ends.
    action.sa_flags = SA_SIGINFO | (restart ? SA_RESTART : 0);
    sigaction(signalNumber, &action, nullptr);
}

void setStandard(int signalNumber, void (*disposition)(int)) {
    struct sigaction action {};
    action.sa_handler = disposition;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

constexpr int jobSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

}  // namespace

std::vector<int> fatalSignals() {
    std::vector<int> signals = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS};
#ifdef SIGSTKFLT
    signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    signals.push_back(SIGPWR);
#endif
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) signals.push_back(number);
    return signals;
}

void dieOfSignal(int signalNumber) {
    setStandard(signalNumber, SIG_DFL);
    raise(signalNumber);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + signalNumber);
}

TerminalSignals::TerminalSignals(int wakeFd, const Restore& restore) {
    if (shared.installed) throw std::logic_error("the terminal's signals are already handled");
    if (restore.bytes.size() > sizeof shared.restoreBytes) {
        throw std::length_error("the terminal's restore sequence is too long");
    }
    shared.installed = 1;
    shared.terminate = 0;
    shared.resized = 0;
    shared.continued = 0;
    shared.stopRequested = 0;
    shared.restorable = 0;
    shared.wakeWrite = wakeFd;
    shared.inFd = restore.inFd;
    shared.outFd = restore.outFd;
    shared.original = restore.original;
    std::memcpy(shared.restoreBytes, restore.bytes.data(), restore.bytes.size());
    shared.restoreLength = restore.bytes.size();
    shared.bytesLog[0] = '\0';
    if (restore.bytesLog.size() < sizeof shared.bytesLog) {
        std::memcpy(shared.bytesLog, restore.bytesLog.c_str(), restore.bytesLog.size() + 1);
    }
    shared.counter = restore.counter;

    auto take = [](int signalNumber, bool restart) {
        sigaction(signalNumber, nullptr, &shared.previous[signalNumber]);
        // A signal ignored by whoever started the game (nohup) stays ignored.
        if (shared.previous[signalNumber].sa_handler == SIG_IGN) return;
        shared.handled[signalNumber] = true;
        install(signalNumber, restart);
    };
    for (int signalNumber : fatalSignals()) take(signalNumber, false);
    for (int signalNumber : jobSignals) take(signalNumber, true);
    sigaction(SIGXFSZ, nullptr, &shared.previous[SIGXFSZ]);
    shared.handled[SIGXFSZ] = true;
    setStandard(SIGXFSZ, SIG_IGN);
    sigaction(SIGCHLD, nullptr, &shared.previous[SIGCHLD]);
}

TerminalSignals::~TerminalSignals() {
    shared.restorable = 0;
    for (int signalNumber = 1; signalNumber < signalCount; ++signalNumber) {
        if (!shared.handled[signalNumber]) continue;
        sigaction(signalNumber, &shared.previous[signalNumber], nullptr);
        shared.handled[signalNumber] = false;
    }
    shared.wakeWrite = -1;
    shared.installed = 0;
}

bool TerminalSignals::exists() {
    return shared.installed != 0;
}

void TerminalSignals::setRestorable(bool restorable) {
    shared.restorable = restorable ? 1 : 0;
}

void TerminalSignals::enterCall() {
    int expected = 0;
    while (!shared.owner.compare_exchange_weak(expected, 1)) {
        // A handler on another thread is giving the terminal back and ends the program.
        if (expected == 2) {
            for (;;) pause();
        }
        expected = 0;
    }
}

void TerminalSignals::leaveCall() {
    shared.owner.store(0);
}

int TerminalSignals::terminating() const {
    return shared.terminate;
}

const volatile std::sig_atomic_t* TerminalSignals::terminatingFlag() const {
    return &shared.terminate;
}

bool TerminalSignals::takeResized() {
    const bool was = shared.resized != 0;
    shared.resized = 0;
    return was;
}

bool TerminalSignals::takeContinued() {
    const bool was = shared.continued != 0;
    shared.continued = 0;
    return was;
}

bool TerminalSignals::takeStopRequest() {
    const bool was = shared.stopRequested != 0;
    shared.stopRequested = 0;
    return was;
}

void TerminalSignals::shellStarts() {
    install(SIGCHLD, true);
    if (shared.handled[SIGINT]) setStandard(SIGINT, SIG_IGN);
    if (shared.handled[SIGQUIT]) setStandard(SIGQUIT, SIG_IGN);
}

void TerminalSignals::shellEnded() {
    sigaction(SIGCHLD, &shared.previous[SIGCHLD], nullptr);
    if (shared.handled[SIGINT]) install(SIGINT, false);
    if (shared.handled[SIGQUIT]) install(SIGQUIT, false);
}

void TerminalSignals::resetForChild() {
    for (int signalNumber = 1; signalNumber < signalCount; ++signalNumber) {
        if (shared.handled[signalNumber] || signalNumber == SIGCHLD) {
            setStandard(signalNumber, SIG_DFL);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void TerminalSignals::stopAsIfUnhandled() {
    setStandard(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    install(SIGTSTP, true);
    shared.continued = 0;
}

}  // namespace tessix
