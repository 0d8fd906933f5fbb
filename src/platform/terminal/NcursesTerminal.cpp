#include "platform/terminal/NcursesTerminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Colours.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/SystemClock.h"
#include "platform/terminal/OutputRelay.h"
#include "platform/terminal/ScreenWriter.h"

namespace tessix {

namespace {

constexpr int terminalIn = STDIN_FILENO;
constexpr int terminalOut = STDOUT_FILENO;
// Grey on black, a cleared PC screen: curses' normal colours.
constexpr std::uint8_t plainAttribute = 0x07;

// SIGCHLD is handled only while a shell runs.
constexpr std::array<int, 7> handledSignals = {SIGTERM, SIGHUP,  SIGINT, SIGWINCH,
                                               SIGCONT, SIGTSTP, SIGCHLD};

// What the signal handler may reach. A handler takes no arguments, so this one record is the
// program's only mutable global: flags the handler raises for the game's thread, and what it
// needs to give the terminal back by itself when the game is busy elsewhere.
struct SignalState {
    volatile sig_atomic_t installed = 0;   // a terminal object exists
    volatile sig_atomic_t busy = 0;        // the game's thread is inside a terminal call
    volatile sig_atomic_t restorable = 0;  // the terminal is taken over
    volatile sig_atomic_t terminate = 0;   // the signal that ends the program, once it came
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t stopRequested = 0;
    int wakeWrite = -1;
    termios original{};
    char exitSequence[512] = {};
    std::size_t exitLength = 0;
    char bytesLog[4096] = {};
    std::atomic<std::uint64_t>* bytes = nullptr;
};

SignalState signalState;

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
    writeFully(fd, text, n + 1);
    close(fd);
}

// Ends the program by the signal's default action, as if no handler had been installed.
[[noreturn]] void dieOfSignal(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    raise(signalNumber);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + signalNumber);
}

// Gives the terminal back from within the handler: only async-signal-safe calls, with the
// bytes prepared when the terminal was taken over.
void restoreFromHandler() {
    if (!signalState.restorable) return;
    signalState.restorable = 0;
    tcsetattr(terminalIn, TCSANOW, &signalState.original);
    writeFully(terminalOut, signalState.exitSequence, signalState.exitLength);
    signalState.bytes->fetch_add(signalState.exitLength, std::memory_order_relaxed);
    writeCountFile(signalState.bytesLog, signalState.bytes->load(std::memory_order_relaxed));
}

void onSignal(int signalNumber) {
    const int savedErrno = errno;
    switch (signalNumber) {
        case SIGWINCH:
            signalState.resized = 1;
            break;
        case SIGCONT:
            signalState.continued = 1;
            break;
        case SIGTSTP:
            signalState.stopRequested = 1;
            break;
        case SIGCHLD:
            break;
        default:
            signalState.terminate = signalNumber;
            // Busy elsewhere, the game might not come back to the terminal for a long time.
            if (!signalState.busy) {
                restoreFromHandler();
                dieOfSignal(signalNumber);
            }
            break;
    }
    if (signalState.wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(signalState.wakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

// Terminfo capability strings without their padding marks ("$<5>"), which only curses honours.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string text;
    for (const char* c = value; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* close = std::strchr(c, '>');
            if (close != nullptr) {
                c = close;
                continue;
            }
        }
        text += *c;
    }
    return text;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

TerminalCodes terminalCodes() {
    TerminalCodes codes;
    codes.cursorAddress = capability("cup");
    codes.cursorHome = capability("home");
    codes.scrollRegion = capability("csr");
    codes.rowAddress = capability("vpa");
    codes.columnAddress = capability("hpa");
    codes.up = capability("cuu");
    codes.down = capability("cud");
    codes.right = capability("cuf");
    codes.left = capability("cub");
    codes.up1 = capability("cuu1");
    codes.down1 = capability("cud1");
    codes.right1 = capability("cuf1");
    codes.left1 = capability("cub1");
    codes.carriageReturn = capability("cr");
    codes.exitAttributes = capability("sgr0");
    codes.setAttributes = capability("sgr");
    codes.bold = capability("bold");
    codes.blink = capability("blink");
    codes.reverse = capability("rev");
    codes.foreground = capability("setaf");
    codes.background = capability("setab");
    if (codes.foreground.empty() && codes.background.empty()) {
        codes.foreground = capability("setf");
        codes.background = capability("setb");
        codes.pcColourOrder = true;
    }
    codes.autoMarginsOff = capability("rmam");
    codes.autoMarginsOn = capability("smam");
    codes.insertCharacter = capability("ich1");
    codes.insertCharacters = capability("ich");
    codes.enterInsert = capability("smir");
    codes.exitInsert = capability("rmir");
    codes.autoMargins = flag("am");
    codes.lateWrap = flag("xenl");
    codes.moveInAttributes = flag("msgr");
    return codes;
}

std::string colourCapability(const char* name, int colour) {
    const std::string format = capability(name);
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), colour);
    return text != nullptr ? std::string(text) : std::string();
}

void timespecFor(double seconds, timespec& out) {
    seconds = std::max(0.0, seconds);
    const double whole = std::floor(seconds);
    out.tv_sec = static_cast<time_t>(whole);
    out.tv_nsec = static_cast<long>(std::ceil((seconds - whole) * 1e9));
    if (out.tv_nsec >= 1000000000L) {
        out.tv_sec += 1;
        out.tv_nsec -= 1000000000L;
    }
}

void setAction(int signalNumber, void (*handler)(int), struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int other : handledSignals) sigaddset(&action.sa_mask, other);
    // Restarted calls keep the game's file access free of interruptions; ppoll() is never
    // restarted, so waits still wake for the signal.
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, previous);
}

}  // namespace

class NcursesTerminal::Impl {
public:
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void present(const Page& page);
    bool monochrome() const { return depth_ == ColourDepth::monochrome; }
    std::optional<KeyEvent> pollKey();
    void waitForInput(std::optional<MonoTime> deadline);
    void transitionStep();
    void runShell();
    void bell();
    void restore();
    [[noreturn]] void die(int signalNumber);
    std::uint64_t bytesWritten() const { return relay_->bytesWritten(); }

    // Marks the game's thread as inside a terminal call, so that a terminating signal is left
    // to the call (which restores the terminal properly on its way out) instead of the handler.
    class Busy {
    public:
        explicit Busy(Impl& impl) : impl_(impl) { signalState.busy = 1; }
        ~Busy() {
            signalState.busy = 0;
            if (signalState.terminate) impl_.die(signalState.terminate);
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Impl& impl_;
    };

private:
    void takeOver();
    void teardown();
    void setUpColours();
    void setUpGlyphs();
    void prepareHandlerBytes();
    void enterRawMode();
    bool readSize();
    bool tooSmall() const { return rows_ < screenRows || columns_ < screenColumns; }
    void drawChanges();
    void handToCurses();
    void redrawAll();
    void updateScreen();
    void readInput();
    void drainWake();
    void serviceSignals();
    void handleResize();
    void leaveCurses();
    void returnToCurses();
    void suspend();
    int waitForShell(pid_t child);
    void writeBytesLog();

    std::unique_ptr<OutputRelay> relay_;
    SCREEN* screen_ = nullptr;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    termios original_{};
    termios raw_{};
    std::array<struct sigaction, handledSignals.size()> previousActions_{};
    bool handlersInstalled_ = false;

    ColourDepth depth_ = ColourDepth::monochrome;
    std::array<TerminalStyle, 256> styles_{};
    std::array<std::string, 256> glyphs_{};
    std::unique_ptr<ScreenWriter> writer_;
    std::string shellScreen_;
    std::string leaveWithClear_;
    std::string bytesLogPath_;

    KeyDecoder decoder_;
    SystemClock clock_;
    static constexpr double inputCheckInterval = 0.001;
    MonoTime lastInputCheck_ = 0;

    Page last_{};  // the page the game asked for last
    bool hasPage_ = false;
    bool shownValid_ = false;    // the screen shows last_
    bool cursesBehind_ = false;  // the terminal is not as curses left it
    int rows_ = 0;
    int columns_ = 0;
    bool active_ = false;  // taken over and not yet restored
    bool away_ = false;    // curses left for a shell or a stop
};

NcursesTerminal::Impl::Impl() {
    if (signalState.installed) throw std::runtime_error("the terminal is already taken over");
    if (!isatty(terminalIn) || !isatty(terminalOut)) {
        throw std::runtime_error("TESSIX needs a terminal for its screen and keyboard");
    }
    signalState.installed = 1;
    signalState.busy = 1;
    try {
        takeOver();
    } catch (...) {
        teardown();
        signalState.busy = 0;
        signalState.installed = 0;
        if (signalState.terminate) dieOfSignal(signalState.terminate);
        throw;
    }
    signalState.busy = 0;
    if (signalState.terminate) die(signalState.terminate);
}

void NcursesTerminal::Impl::takeOver() {
    // Curses needs a UTF-8 character type for the PC glyphs; terminals that take anything else
    // are rare enough to fall back on UTF-8 all the same. Only the character type changes, so
    // the game's number formats stay those of the C locale.
    setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !setlocale(LC_CTYPE, "C.UTF-8")) {
        setlocale(LC_CTYPE, "en_US.UTF-8");
    }
    if (tcgetattr(terminalIn, &original_) != 0) {
        throw std::runtime_error("cannot read the terminal's settings");
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    relay_ = std::make_unique<OutputRelay>(terminalOut);
    if (const char* log = std::getenv("TESSIX_TERMINAL_BYTES_LOG")) bytesLogPath_ = log;

    signalState.wakeWrite = wakeWrite_;
    signalState.original = original_;
    signalState.bytes = &relay_->counter();
    signalState.bytesLog[0] = '\0';
    if (bytesLogPath_.size() < sizeof signalState.bytesLog) {
        std::memcpy(signalState.bytesLog, bytesLogPath_.c_str(), bytesLogPath_.size() + 1);
    }
    // Installed before curses starts, so that curses keeps its own handlers out.
    for (std::size_t i = 0; i < handledSignals.size(); ++i) {
        if (handledSignals[i] == SIGCHLD) {
            sigaction(SIGCHLD, nullptr, &previousActions_[i]);
        } else {
            setAction(handledSignals[i], onSignal, &previousActions_[i]);
        }
    }
    handlersInstalled_ = true;

    screen_ = newterm(nullptr, relay_->stream(), stdin);
    if (screen_ == nullptr) {
        const char* term = std::getenv("TERM");
        throw std::runtime_error(std::string("curses cannot work with the terminal type ") +
                                 (term ? term : "(TERM is not set)"));
    }
    // Curses writes to a pipe and never reads the keyboard: the decoder does.
    typeahead(-1);
    curs_set(0);
    setUpColours();
    setUpGlyphs();
    writer_ = std::make_unique<ScreenWriter>(terminalCodes(), styles_, glyphs_);
    prepareHandlerBytes();
    enterRawMode();
    if (!readSize()) {
        rows_ = LINES;
        columns_ = COLS;
    }
    resizeterm(rows_, columns_);
    active_ = true;
    signalState.restorable = 1;
    redrawAll();
}

void NcursesTerminal::Impl::setUpColours() {
    const char* noColour = std::getenv("NO_COLOR");
    const bool noColourSet = noColour != nullptr && noColour[0] != '\0';
    int colours = 0;
    if (!noColourSet && has_colors() && start_color() == OK) colours = COLORS;
    depth_ = colourDepthFor(colours, noColourSet);
    // Curses clears the screen in grey on black, the colours of a cleared PC screen; the page
    // itself is drawn by the screen writer.
    if (depth_ != ColourDepth::monochrome) {
        const TerminalStyle plain = terminalStyle(plainAttribute, depth_);
        assume_default_colors(plain.foreground, plain.background);
    }
    // Video attributes the terminal cannot show together with colours (terminfo's ncv bits).
    const int noColourVideo = std::max(0, tigetnum("ncv"));
    for (int attribute = 0; attribute < 256; ++attribute) {
        TerminalStyle style = terminalStyle(static_cast<std::uint8_t>(attribute), depth_);
        if (style.foreground >= 0 || style.background >= 0) {
            if ((noColourVideo & 4) != 0) style.reverse = false;
            if ((noColourVideo & 8) != 0) style.blink = false;
            if ((noColourVideo & 32) != 0) style.bold = false;
        }
        styles_[attribute] = style;
    }
}

void NcursesTerminal::Impl::setUpGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
        auto glyph = static_cast<wchar_t>(cp437Table[byte]);
        // A glyph the terminal's character tables do not give one cell would shift the row.
        if (wcwidth(glyph) != 1) glyph = L'?';
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(bytes, glyph, &state);
        glyphs_[byte] = length != static_cast<std::size_t>(-1) ? std::string(bytes, length) : "?";
    }
}

void NcursesTerminal::Impl::prepareHandlerBytes() {
    std::string exitBytes = capability("sgr0");
    if (depth_ != ColourDepth::monochrome) exitBytes += capability("op");
    exitBytes += capability("cnorm") + capability("rmcup");
    // Without a second screen to return from (the Linux console), the game's screen would
    // stay under the shell's prompt.
    if (capability("rmcup").empty()) leaveWithClear_ = capability("clear");
    exitBytes += leaveWithClear_;
    const std::size_t length = std::min(exitBytes.size(), sizeof signalState.exitSequence);
    std::memcpy(signalState.exitSequence, exitBytes.data(), length);
    signalState.exitLength = length;

    if (depth_ != ColourDepth::monochrome) {
        shellScreen_ = colourCapability("setaf", 7) + colourCapability("setab", 0);
    } else {
        shellScreen_ = capability("sgr0");
    }
    shellScreen_ += capability("clear") + "Type exit to return to TESSIX.\r\n";
}

void NcursesTerminal::Impl::enterRawMode() {
    raw_ = original_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
    tcsetattr(terminalIn, TCSADRAIN, &raw_);
}

// Curses cannot ask a pipe for the window size, so the size comes from the terminal itself.
bool NcursesTerminal::Impl::readSize() {
    winsize size{};
    if (ioctl(terminalOut, TIOCGWINSZ, &size) != 0 && ioctl(terminalIn, TIOCGWINSZ, &size) != 0) {
        return false;
    }
    if (size.ws_row == 0 || size.ws_col == 0) return false;
    const bool changed = size.ws_row != rows_ || size.ws_col != columns_;
    rows_ = size.ws_row;
    columns_ = size.ws_col;
    return changed;
}

void NcursesTerminal::Impl::teardown() {
    if (screen_ != nullptr) {
        if (!isendwin()) endwin();
        if (relay_) relay_->flush();
        delscreen(screen_);
        screen_ = nullptr;
    }
    relay_.reset();
    if (handlersInstalled_) {
        for (std::size_t i = 0; i < handledSignals.size(); ++i) {
            sigaction(handledSignals[i], &previousActions_[i], nullptr);
        }
        handlersInstalled_ = false;
    }
    signalState.wakeWrite = -1;
    signalState.bytes = nullptr;
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
}

NcursesTerminal::Impl::~Impl() {
    signalState.busy = 1;
    restore();
    teardown();
    signalState.installed = 0;
    signalState.busy = 0;
    if (signalState.terminate) dieOfSignal(signalState.terminate);
}

void NcursesTerminal::Impl::restore() {
    if (!active_) return;
    if (!away_) {
        leaveCurses();
        if (!leaveWithClear_.empty()) relay_->write(leaveWithClear_);
    }
    active_ = false;
    writeBytesLog();
}

void NcursesTerminal::Impl::die(int signalNumber) {
    restore();
    dieOfSignal(signalNumber);
}

void NcursesTerminal::Impl::writeBytesLog() {
    if (bytesLogPath_.empty()) return;
    std::ofstream log(bytesLogPath_, std::ios::trunc);
    log << bytesWritten() << '\n';
}

void NcursesTerminal::Impl::drawChanges() {
    std::string bytes;
    writer_->draw(last_, bytes);
    if (!bytes.empty()) {
        relay_->write(bytes);
        cursesBehind_ = true;
    }
    shownValid_ = true;
}

// Curses moves and colours relative to where and how it left the terminal last: at the top left
// (see redrawAll) in its normal colours.
void NcursesTerminal::Impl::handToCurses() {
    if (!cursesBehind_) return;
    cursesBehind_ = false;
    std::string bytes;
    writer_->handOver(plainAttribute, bytes);
    if (!bytes.empty()) relay_->write(bytes);
}

// Curses clears the screen (and takes it back after a shell or a stop); the page follows.
void NcursesTerminal::Impl::redrawAll() {
    handToCurses();
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    clearok(curscr, TRUE);
    shownValid_ = false;
    if (tooSmall()) {
        const std::string notice = "TESSIX needs a terminal of at least " +
                                   std::to_string(screenColumns) + " x " +
                                   std::to_string(screenRows) + " (this one is " +
                                   std::to_string(columns_) + " x " + std::to_string(rows_) + ")";
        mvwaddstr(stdscr, 0, 0, notice.c_str());
    }
    // Curses ends its update at stdscr's cursor, where handToCurses puts the terminal's back.
    wmove(stdscr, 0, 0);
    updateScreen();
    writer_->resize(rows_, columns_);
    if (!tooSmall() && hasPage_) drawChanges();
}

void NcursesTerminal::Impl::updateScreen() {
    wrefresh(stdscr);
    relay_->flush();
}

void NcursesTerminal::Impl::present(const Page& page) {
    serviceSignals();
    // Polling loops present on every pass: an unchanged page must cost next to nothing.
    const bool same = hasPage_ && std::memcmp(&page.at(1, 1), &last_.at(1, 1),
                                              sizeof(Cell) * screenRows * screenColumns) == 0;
    if (same && (shownValid_ || tooSmall() || away_ || !active_)) return;
    last_ = page;
    hasPage_ = true;
    // While the terminal is too small the notice stays; the page is drawn once it fits.
    if (!active_ || away_ || tooSmall()) return;
    drawChanges();
}

void NcursesTerminal::Impl::readInput() {
    pollfd input{terminalIn, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return;
    if (input.revents & POLLIN) {
        char bytes[4096];
        const ssize_t got = read(terminalIn, bytes, sizeof bytes);
        if (got > 0) {
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)), clock_.now());
            return;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    }
    // End of input or an error: the terminal has gone away.
    die(SIGHUP);
}

std::optional<KeyEvent> NcursesTerminal::Impl::pollKey() {
    serviceSignals();
    if (!active_ || away_) return std::nullopt;
    const MonoTime now = clock_.now();
    if (auto key = decoder_.take(now)) return key;
    // Busy loops poll very often; looking at the terminal once a millisecond is soon enough
    // for any typist and saves a system call on every other pass.
    if (now - lastInputCheck_ < inputCheckInterval) return std::nullopt;
    lastInputCheck_ = now;
    readInput();
    return decoder_.take(clock_.now());
}

void NcursesTerminal::Impl::drainWake() {
    char bytes[64];
    while (read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
}

void NcursesTerminal::Impl::waitForInput(std::optional<MonoTime> deadline) {
    for (;;) {
        serviceSignals();
        const MonoTime now = clock_.now();
        const bool reading = active_ && !away_;
        if (reading) {
            decoder_.settleIfDue(now);
            if (decoder_.hasKey()) return;
        }
        if (deadline && now >= *deadline) return;
        std::optional<MonoTime> wake = deadline;
        if (auto pending = decoder_.deadline(); reading && pending) {
            wake = wake ? std::min(*wake, *pending) : *pending;
        }
        timespec timeout{};
        if (wake) timespecFor(*wake - now, timeout);
        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {terminalIn, POLLIN, 0}};
        const int ready = ppoll(fds, reading ? 2 : 1, wake ? &timeout : nullptr, nullptr);
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) drainWake();
        if (reading && fds[1].revents != 0) {
            readInput();
            if (decoder_.hasKey()) return;
        }
    }
}

void NcursesTerminal::Impl::transitionStep() {
    serviceSignals();
    const MonoTime end = clock_.now() + 0.010;
    for (MonoTime now = clock_.now(); now < end; now = clock_.now()) {
        timespec timeout{};
        timespecFor(end - now, timeout);
        pollfd wake{wakeRead_, POLLIN, 0};
        if (ppoll(&wake, 1, &timeout, nullptr) > 0) {
            drainWake();
            serviceSignals();
        }
    }
}

void NcursesTerminal::Impl::bell() {
    serviceSignals();
    if (!active_ || away_) return;
    beep();
    relay_->flush();
}

void NcursesTerminal::Impl::serviceSignals() {
    if (signalState.terminate) die(signalState.terminate);
    if (!active_) return;
    if (signalState.stopRequested) {
        signalState.stopRequested = 0;
        suspend();
    }
    if (signalState.continued) {
        // Stopped from outside: whoever ran meanwhile may have changed modes and screen.
        signalState.continued = 0;
        if (!away_) {
            tcsetattr(terminalIn, TCSADRAIN, &raw_);
            writer_->forget();
            cursesBehind_ = true;
            redrawAll();
        }
    }
    if (signalState.resized) {
        signalState.resized = 0;
        if (!away_) handleResize();
    }
}

void NcursesTerminal::Impl::handleResize() {
    if (readSize()) resizeterm(rows_, columns_);
    redrawAll();
}

void NcursesTerminal::Impl::leaveCurses() {
    signalState.restorable = 0;
    handToCurses();
    endwin();
    relay_->flush();
    // Whatever runs meanwhile leaves the terminal as it likes; curses knows that on its return.
    writer_->forget();
    cursesBehind_ = false;
    tcsetattr(terminalIn, TCSADRAIN, &original_);
    away_ = true;
}

void NcursesTerminal::Impl::returnToCurses() {
    // A shell with job control may have kept the terminal for its own process group.
    if (tcgetpgrp(terminalIn) != getpgrp()) {
        struct sigaction ignore {
        }, previous{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGTTOU, &ignore, &previous);
        tcsetpgrp(terminalIn, getpgrp());
        sigaction(SIGTTOU, &previous, nullptr);
    }
    tcsetattr(terminalIn, TCSADRAIN, &raw_);
    away_ = false;
    signalState.restorable = 1;
    signalState.resized = 0;
    if (readSize()) resizeterm(rows_, columns_);
    redrawAll();
}

void NcursesTerminal::Impl::suspend() {
    if (away_) return;
    leaveCurses();
    struct sigaction standard {
    }, previous{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &previous);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &previous, nullptr);
    signalState.continued = 0;
    returnToCurses();
}

int NcursesTerminal::Impl::waitForShell(pid_t child) {
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) return status;
        if (signalState.terminate) {
            kill(child, SIGHUP);
            return status;
        }
        pollfd wake{wakeRead_, POLLIN, 0};
        if (ppoll(&wake, 1, nullptr, nullptr) > 0) drainWake();
    }
}

void NcursesTerminal::Impl::runShell() {
    serviceSignals();
    if (!active_ || away_) return;
    const char* shellVariable = std::getenv("SHELL");
    const std::string shell =
        shellVariable != nullptr && shellVariable[0] == '/' && access(shellVariable, X_OK) == 0
            ? shellVariable
            : "/bin/sh";
    leaveCurses();
    relay_->write(shellScreen_);

    // The child is a shell and nothing of the game: it takes the signals' standard actions.
    const auto chld = static_cast<std::size_t>(
        std::find(handledSignals.begin(), handledSignals.end(), SIGCHLD) - handledSignals.begin());
    setAction(SIGCHLD, onSignal);
    const pid_t child = fork();
    if (child == 0) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        for (int signalNumber : handledSignals) sigaction(signalNumber, &standard, nullptr);
        sigaction(SIGQUIT, &standard, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A shell is interactive only with its error output on the terminal too.
        if (!isatty(STDERR_FILENO)) dup2(terminalOut, STDERR_FILENO);
        execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        // Ctrl+C and Ctrl+\ in the shell reach the whole process group; they are the shell's.
        struct sigaction ignore {
        }, previousInterrupt{}, previousQuit{};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &previousInterrupt);
        sigaction(SIGQUIT, &ignore, &previousQuit);
        waitForShell(child);
        sigaction(SIGINT, &previousInterrupt, nullptr);
        sigaction(SIGQUIT, &previousQuit, nullptr);
    }
    sigaction(SIGCHLD, &previousActions_[chld], nullptr);
    if (signalState.terminate) return;
    returnToCurses();
}

NcursesTerminal::NcursesTerminal() : impl_(std::make_unique<Impl>()) {}

NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::present(const Page& page) {
    Impl::Busy busy(*impl_);
    impl_->present(page);
}

bool NcursesTerminal::isMonochrome() {
    return impl_->monochrome();
}

std::optional<KeyEvent> NcursesTerminal::pollKey() {
    Impl::Busy busy(*impl_);
    return impl_->pollKey();
}

void NcursesTerminal::waitForInput(std::optional<MonoTime> deadline) {
    Impl::Busy busy(*impl_);
    impl_->waitForInput(deadline);
}

void NcursesTerminal::transitionStep() {
    Impl::Busy busy(*impl_);
    impl_->transitionStep();
}

void NcursesTerminal::runShell() {
    Impl::Busy busy(*impl_);
    impl_->runShell();
}

void NcursesTerminal::bell() {
    Impl::Busy busy(*impl_);
    impl_->bell();
}

void NcursesTerminal::restore() {
    Impl::Busy busy(*impl_);
    impl_->restore();
}

std::uint64_t NcursesTerminal::bytesWritten() const {
    return impl_->bytesWritten();
}

}  // namespace tessix
