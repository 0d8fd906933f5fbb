// The signals while the game has the terminal. Every signal whose default action ends the
// program gives the terminal back first (raw mode, second screen, hidden cursor, keypad mode
// and palette undone) and then ends the program by that same signal, so that the exit status
// tells which one it was. A file-size limit makes writes fail instead of ending the program.
// Resizing, stopping and continuing are passed on to the game's thread as flags.
#pragma once

#include <termios.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace tessix {

// The signals whose default action ends the program, but for SIGKILL and SIGSTOP (which
// nothing can catch) and SIGXFSZ (which is ignored while the terminal is taken over).
std::vector<int> fatalSignals();

// Ends the program by the signal's default action, as if no handler had been installed.
[[noreturn]] void dieOfSignal(int signalNumber);

class TerminalSignals {
public:
    // What a handler needs to give the terminal back on its own, prepared beforehand: the
    // terminal's original modes, the bytes that undo the take-over and a file for the count
    // of bytes written (empty for none).
    struct Restore {
        int inFd;
        int outFd;
        termios original;
        std::string bytes;
        std::string bytesLog;
        std::atomic<std::uint64_t>* counter;
    };

    // Installs the handlers; `wakeFd` is written to whenever a signal came, so that a wait can
    // end. Only one may exist at a time.
    TerminalSignals(int wakeFd, const Restore& restore);
    // Puts back the actions that were there before.
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    static bool exists();

    // Whether a handler is to give the terminal back: not while it is away (a shell, a stop).
    void setRestorable(bool restorable);

    // Brackets every terminal call of the game's thread: a terminating signal that comes
    // meanwhile is left to the call, which gives the terminal back properly on its way out.
    void enterCall();
    void leaveCall();
    // The signal that is to end the program, once one came; 0 before.
    int terminating() const;
    // The same as a flag that a write to the terminal can watch while it waits.
    const volatile std::sig_atomic_t* terminatingFlag() const;

    bool takeResized();
    bool takeContinued();
    bool takeStopRequest();

    // While a shell runs, Ctrl+C and Ctrl+\ are the shell's, and its end is a signal too.
    void shellStarts();
    void shellEnded();
    // In a child about to run another program: every signal back to its standard action.
    static void resetForChild();
    // Stops the program as SIGTSTP would without a handler; returns when it is continued.
    void stopAsIfUnhandled();
};

}  // namespace tessix
