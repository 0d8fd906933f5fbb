// The real game in a pseudo-terminal, for the tests where the kernel is the point: signals,
// the terminal's modes, window sizes, file-size limits. Its output goes through the test
// terminal emulator, so that a test reads the screen cell by cell and the modes the game left.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/TerminalEmulator.h"

namespace tessix {

class PtyGame {
public:
    struct Options {
        std::map<std::string, std::string> environment;  // added to TESSIX_AUDIO=none
        std::string arguments;                           // one argument, when not empty
        bool archive = true;                             // an ARCHIVE.TSX in the folder
        std::string folder;       // the folder to start in, the test's own; a fresh one when empty
        long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, -1 none
        int rows = 25;
        int columns = 80;
        // The terminal the game runs in: which characters it repeats, whether it answers.
        TerminalEmulator::Repeats repeats = TerminalEmulator::Repeats::all;
        bool answering = true;
    };

    // Starts the game in a fresh temporary folder (or the one given), TERM=xterm-256color unless
    // the environment says otherwise.
    explicit PtyGame(const Options& options);
    // Kills the game if it still runs; removes the folder it made.
    ~PtyGame();
    PtyGame(const PtyGame&) = delete;
    PtyGame& operator=(const PtyGame&) = delete;

    // Reads output until the screen shows the text; false after `seconds`.
    bool waitFor(std::string_view text, double seconds = 10);
    // Reads output for a while.
    void readFor(double seconds);
    // Reads output until the game has sent the bytes; false after `seconds`.
    bool waitForOutput(std::string_view bytes, double seconds = 10);
    // Everything the game has sent so far.
    const std::string& output() const { return output_; }
    // Writes plain text to the terminal as the next program would once the game has ended, and
    // reads it back.
    void writeAfterTheGame(std::string_view bytes);
    void send(std::string_view bytes);
    void resize(int rows, int columns);
    void signal(int signalNumber);
    // Waits for the game to end, reading its output; returns the wait status, -1 on timeout.
    int waitExit(double seconds = 10);

    const TerminalEmulator& screen() const { return screen_; }
    std::string screenText() const;
    // The terminal's modes now, and as they were before the game started.
    termios modes() const;
    const termios& originalModes() const { return original_; }
    const std::string& folder() const { return folder_; }
    // The bytes read from the game's terminal so far.
    std::size_t bytesRead() const { return bytesRead_; }
    // The bytes the game has read so far, from its terminal and any file.
    std::uint64_t bytesTaken() const;
    // Reads output until the game has read `total` bytes in all (see bytesTaken); false after
    // `seconds`. Keys sent in one write are read in one go: this tells when the game has them.
    bool waitTaken(std::uint64_t total, double seconds = 10);

private:
    void readAvailable(int milliseconds);

    std::string folder_;
    bool ownFolder_ = true;
    int master_ = -1;
    int slave_ = -1;  // kept open to read the modes after the game has ended
    pid_t pid_ = -1;
    int status_ = -1;
    std::size_t bytesRead_ = 0;
    std::string output_;
    termios original_{};
    TerminalEmulator screen_;
};

}  // namespace tessix
