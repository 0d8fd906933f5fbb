/*
 * Runs the game as a child process on the slave side of a pseudo-terminal, while the test plays
 * the terminal on the master side. The game's output comes in only through readAvailable, which
 * appends it to output_, feeds it to screen_ and sends the emulator's answers back. No thread does
 * this in the background, so the waiting methods call it over and over; otherwise the screen would
 * stand still and the game could block on a full terminal buffer. The child is reaped once, by
 * waitExit, which records status_, or else by the destructor.
 */
#include "platform/PtyGame.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tessix {

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

PtyGame::PtyGame(const Options& options) : screen_(options.rows, options.columns, true) {
    screen_.setRepeats(options.repeats);
    screen_.setAnswering(options.answering);
    char pattern[] = "/tmp/tessix-pty-XXXXXX";
    if (!options.folder.empty()) {
        folder_ = options.folder;
        ownFolder_ = false;
    } else if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp");
    } else {
        folder_ = pattern;
    }
    // A folder given by the caller is used as it stands: no archive is made there, even with
    // options.archive set.
    if (options.archive && ownFolder_) {
        const std::string command =
            std::string(TESSIX_ARCHIVE_TOOL) + " create '" + folder_ + "/ARCHIVE.TSX' >/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("no archive");
    }
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    const std::string slaveName = ptsname(master_);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // Set before the fork, so the game finds the right size at its first query.
    ioctl(master_, TIOCSWINSZ, &size);
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) throw std::runtime_error("cannot open " + slaveName);
    // Taken before the game exists, so that no change of its own can be in it.
    tcgetattr(slave_, &original_);

    // A game that finds no archive makes the player's data folder: inside the test's folder.
    std::map<std::string, std::string> environment = {
        {"TERM", "xterm-256color"}, {"TESSIX_AUDIO", "none"}, {"XDG_DATA_HOME", folder_ + "/data"}};
    for (const auto& [name, value] : options.environment) environment[name] = value;
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
        // Only a session leader without a terminal can take one with TIOCSCTTY, so the new session
        // comes first. As controlling terminal it delivers SIGWINCH and the signals of keys such
        // as Ctrl+C.
        setsid();
        const int tty = open(slaveName.c_str(), O_RDWR);
        if (tty < 0) _exit(126);
        ioctl(tty, TIOCSCTTY, 0);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        // If the test ran with a standard descriptor closed, tty may itself be 0, 1 or 2 and must
        // stay open.
        if (tty > 2) close(tty);
        if (chdir(folder_.c_str()) != 0) _exit(126);
        // Cleared before the environment is applied, so a value from the developer's shell is lost
        // but one the test asks for, such as NO_COLOR=1, stays.
        for (const char* name :
             {"COLORTERM", "XTERM_VERSION", "NO_COLOR", "TESSIX_COLOURS", "TESSIX_DIR",
              "TESSIX_ESC_DELAY", "TESSIX_TERMINAL_BYTES_LOG", "TESSIX_MOUSE"}) {
            unsetenv(name);
        }
        for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
        // Set in the child alone, so the test's own files stay unlimited. 0 is a real limit; only
        // a negative value means none.
        if (options.fileSizeLimit >= 0) {
            rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                         static_cast<rlim_t>(options.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Ignored signals and the blocked mask survive exec, so what the test runner set would
        // otherwise reach the game. The calls for SIGKILL and SIGSTOP fail, without effect.
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int number = 1; number < NSIG; ++number) sigaction(number, &standard, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.arguments.empty()) {
            execl(TESSIX_BINARY, TESSIX_BINARY, static_cast<char*>(nullptr));
        } else {
            execl(TESSIX_BINARY, TESSIX_BINARY, options.arguments.c_str(),
                  static_cast<char*>(nullptr));
        }
        // Reached only when exec fails. _exit keeps the child from running the test's exit
        // handlers or flushing its copied buffers; waitExit then gives 127 * 256 = 32512.
        _exit(127);
    }
}

PtyGame::~PtyGame() {
    // Once waitExit has reaped the child, its number may belong to another process, so it is
    // signalled only while status_ is unset.
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
    std::error_code ignored;
    if (ownFolder_) std::filesystem::remove_all(folder_, ignored);
}

// Waits up to the given time for output, then makes a single read, so a longer burst takes several
// calls.
void PtyGame::readAvailable(int milliseconds) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, milliseconds) <= 0) return;
    char bytes[65536];
    const ssize_t got = read(master_, bytes, sizeof bytes);
    if (got > 0) {
        bytesRead_ += static_cast<std::size_t>(got);
        output_.append(bytes, static_cast<std::size_t>(got));
        screen_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
        // The terminal's answers go back at once, as a terminal's do.
        const std::string answers = screen_.takeAnswers();
        if (!answers.empty()) send(answers);
    }
}

std::string PtyGame::screenText() const {
    std::string text;
    for (int row = 1; row <= screen_.rows(); ++row) text += screen_.rowText(row) + "\n";
    return text;
}

bool PtyGame::waitFor(std::string_view text, double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
        if (screenText().find(text) != std::string::npos) return true;
        readAvailable(10);
    }
    // The last read may have brought the text just as the time ran out.
    return screenText().find(text) != std::string::npos;
}

void PtyGame::readFor(double seconds) {
    const double end = now() + seconds;
    while (now() < end) readAvailable(10);
}

bool PtyGame::waitForOutput(std::string_view bytes, double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
        if (output_.find(bytes) != std::string::npos) return true;
        readAvailable(10);
    }
    return output_.find(bytes) != std::string::npos;
}

// The search starts at the old end of output_, so the same bytes sent earlier by the game do not
// count. The terminal may turn a newline into "\r\n", which would not match and would use up the
// ten seconds.
void PtyGame::writeAfterTheGame(std::string_view bytes) {
    const std::size_t before = output_.size();
    if (write(slave_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write");
    const double end = now() + 10;
    while (now() < end && output_.find(bytes, before) == std::string::npos) readAvailable(10);
}

// Reads the name and number pairs of Linux's /proc/<pid>/io up to "rchar:"; 0 when that cannot be
// read.
std::uint64_t PtyGame::bytesTaken() const {
    std::ifstream io("/proc/" + std::to_string(pid_) + "/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") return value;
    }
    return 0;
}

// The total counts from the game's start: with bytesTaken() at 5000 before three bytes are sent,
// wait for 5003. File reads count too.
bool PtyGame::waitTaken(std::uint64_t total, double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
        if (bytesTaken() >= total) return true;
        readAvailable(10);
    }
    return bytesTaken() >= total;
}

void PtyGame::send(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) < 0) throw std::runtime_error("write");
}

void PtyGame::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    // The kernel sends SIGWINCH to the terminal's foreground process group when the size changes.
    ioctl(master_, TIOCSWINSZ, &size);
    screen_.resize(rows, columns);
}

void PtyGame::signal(int signalNumber) {
    kill(pid_, signalNumber);
}

// Returns the raw wait status: exit code 3 gives 768, death by SIGTERM 15. A later call finds
// status_ set and does not wait for the child again.
int PtyGame::waitExit(double seconds) {
    const double end = now() + seconds;
    while (status_ < 0 && now() < end) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        readAvailable(10);
    }
    // What the game wrote last.
    readFor(0.05);
    return status_;
}

termios PtyGame::modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
}

}  // namespace tessix
