#include "platform/terminal/TerminfoTerminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Colours.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/SystemClock.h"
#include "platform/UniqueFd.h"
#include "platform/terminal/ColourChoice.h"
#include "platform/terminal/OutputBuffer.h"
#include "platform/terminal/RepeatCheck.h"
#include "platform/terminal/ScreenWriter.h"
#include "platform/terminal/SizeNotice.h"
#include "platform/terminal/TerminalSettings.h"
#include "platform/terminal/TerminalSignals.h"
#include "platform/terminal/Terminfo.h"

namespace tessix {

namespace {

constexpr int terminalIn = STDIN_FILENO;
constexpr int terminalOut = STDOUT_FILENO;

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

// Button presses and releases (1000) reported in the SGR form (1006), which has no limit on the
// column; a terminal without the SGR form reports in the X10 form, which the decoder reads too.
constexpr std::string_view mouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view mouseOff = "\x1b[?1006l\x1b[?1000l";

// Whether to ask for mouse reports: where terminfo says the terminal reports the mouse, unless
// TESSIX_MOUSE is off; on asks for them also where it does not say so.
bool wantsMouse(const TerminalDescription& description) {
    return mouseSetting().value.value_or(description.reportsMouse);
}

// How long a lone Esc waits for the rest of a key's sequence.
double escapeWait() {
    return escapeDelaySetting().value.value_or(KeyDecoder::defaultEscapeWait);
}

std::array<std::string, 256> terminalGlyphs() {
    std::array<std::string, 256> glyphs;
    for (int byte = 0; byte < 256; ++byte) {
        auto glyph = static_cast<wchar_t>(cp437Table[static_cast<std::size_t>(byte)]);
        // A glyph the terminal's character tables do not give one cell would shift the row.
        if (wcwidth(glyph) != 1) glyph = L'?';
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        const std::size_t length = std::wcrtomb(bytes, glyph, &state);
        glyphs[byte] = length != static_cast<std::size_t>(-1) ? std::string(bytes, length) : "?";
    }
    return glyphs;
}

}  // namespace

class TerminfoTerminal::Impl {
public:
    Impl();
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void present(const Page& page);
    bool monochrome() const { return colours_.depth == ColourDepth::monochrome; }
    std::optional<InputEvent> pollInput();
    void waitForInput(std::optional<MonoTime> deadline);
    void transitionStep();
    void runShell();
    void bell();
    void restore();
    std::uint64_t bytesWritten() const { return output_.bytesWritten(); }

    // Brackets a call of the game's thread. A terminating signal that came during the call
    // ends the program on the way out, after the terminal is given back; everything the call
    // wrote goes out first.
    class Call {
    public:
        explicit Call(Impl& impl) : impl_(impl) { impl_.signals_->enterCall(); }
        ~Call() { impl_.endCall(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        Impl& impl_;
    };

private:
    void takeOver();
    void checkRepeats();
    void prepareDrawing();
    void prepareBytes();
    void enterRawMode();
    void enter();
    void leave();
    bool readSize();
    bool tooSmall() const { return rows_ < screenRows || columns_ < screenColumns; }
    void redraw();
    void readInput();
    void checkInput();
    void drainWake();
    void serviceSignals();
    void suspend();
    void waitForShell(pid_t child);
    void writeBytesLog();
    void flush();
    int block(pollfd* fds, nfds_t count, const timespec* timeout);
    void endCall();
    [[noreturn]] void die(int signalNumber);

    TerminalDescription description_;
    ColourChoice colours_;
    OutputBuffer output_{terminalOut};
    UniqueFd wakeRead_, wakeWrite_;
    std::unique_ptr<TerminalSignals> signals_;
    termios original_{};
    termios raw_{};
    std::unique_ptr<ScreenWriter> writer_;
    std::unique_ptr<RepeatCheck> repeatCheck_;
    // How long the start waits for the terminal to tell whether it repeats characters; a
    // terminal that answers later gets no repeats.
    static constexpr double repeatAnswerWait = 0.5;
    std::string enterBytes_, exitBytes_, shellScreen_, clearBytes_;
    std::string bytesLogPath_;

    KeyDecoder decoder_;
    SystemClock clock_;
    static constexpr double inputCheckInterval = 0.001;
    MonoTime lastInputCheck_ = 0;

    Page last_{};  // the page the game asked for last
    bool hasPage_ = false;
    bool shownValid_ = false;  // the screen shows last_
    int rows_ = 0;
    int columns_ = 0;
    bool active_ = false;  // taken over and not yet restored
    bool away_ = false;    // given back for a shell or a stop
};

TerminfoTerminal::Impl::Impl() : decoder_(escapeWait()) {
    if (TerminalSignals::exists()) throw std::runtime_error("the terminal is already taken over");
    if (!isatty(terminalIn) || !isatty(terminalOut)) {
        throw std::runtime_error("TESSIX needs a terminal for its screen and keyboard");
    }
    const char* term = std::getenv("TERM");
    std::string error;
    auto description = describeTerminal(term != nullptr ? term : "", terminalOut, error);
    if (!description) throw std::runtime_error(error);
    description_ = std::move(*description);
    if (tcgetattr(terminalIn, &original_) != 0) {
        throw std::runtime_error("cannot read the terminal's settings");
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
    if (const char* log = std::getenv("TESSIX_TERMINAL_BYTES_LOG")) bytesLogPath_ = log;
    prepareDrawing();
    prepareBytes();
    for (const KeySequence& key : description_.keys) {
        decoder_.learn(key.bytes, key.key, key.modifiers);
    }
    signals_ = std::make_unique<TerminalSignals>(
        wakeWrite_.get(), TerminalSignals::Restore{terminalIn, terminalOut, original_, exitBytes_,
                                                   bytesLogPath_, &output_.counter()});
    Call call(*this);
    takeOver();
}

void TerminfoTerminal::Impl::prepareDrawing() {
    colours_ = chooseColours(ColourEnvironment::fromProcess(), description_);
    TerminalCodes codes = description_.codes;
    fitColourCodes(codes, description_, colours_.depth);
    // The output is not translated in raw mode: a line feed moves straight down.
    codes.lineFeedMovesDown = true;
    // The PC glyphs need a UTF-8 character type; terminals that take anything else are rare
    // enough to fall back on UTF-8 all the same. Only the character type changes, so the
    // game's number formats stay those of the C locale.
    setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !setlocale(LC_CTYPE, "C.UTF-8")) {
        setlocale(LC_CTYPE, "en_US.UTF-8");
    }
    const std::array<std::string, 256> glyphs = terminalGlyphs();
    writer_ = std::make_unique<ScreenWriter>(codes, cellStyles(colours_.depth, description_.video),
                                             glyphs);
    // No repeats until the terminal has shown which it makes; the box line is the test glyph.
    writer_->limitRepeats(RepeatReach::none);
    repeatCheck_ = std::make_unique<RepeatCheck>(codes, glyphs[0xCD]);
}

void TerminfoTerminal::Impl::prepareBytes() {
    const TerminalDescription& d = description_;
    const bool colours = colours_.depth != ColourDepth::monochrome;
    // The colours in force go with the cursor that the second screen saves and gives back at
    // the end: the terminal's own then, whatever was set before (the shell's grey on black).
    enterBytes_ = d.codes.exitAttributes + d.enterScreen;
    if (colours_.setPalette) enterBytes_ += paletteSequence(d);
    enterBytes_ += d.hideCursor + d.keypadOn;
    const bool mouse = wantsMouse(d);
    if (mouse) enterBytes_ += mouseOn;
    clearBytes_ = d.codes.exitAttributes + d.codes.clearScreen;

    exitBytes_ = mouse ? std::string(mouseOff) : std::string();
    exitBytes_ += d.codes.exitAttributes;
    if (colours) exitBytes_ += d.originalColours;
    if (colours_.setPalette) exitBytes_ += d.originalPalette;
    exitBytes_ += d.showCursor + d.keypadOff + d.exitScreen + d.codes.exitAttributes;
    if (colours) exitBytes_ += d.originalColours;
    // Without a second screen to return from (the Linux console), the game's screen would
    // stay under the shell's prompt.
    if (d.exitScreen.empty()) exitBytes_ += d.codes.clearScreen;

    if (colours) {
        shellScreen_ =
            formatCapability(d.codes.foreground, 7) + formatCapability(d.codes.background, 0);
    }
    shellScreen_ += d.codes.clearScreen + "Type exit to return to TESSIX.\r\n";
}

void TerminfoTerminal::Impl::takeOver() {
    enterRawMode();
    enter();
    active_ = true;
    checkRepeats();
}

// Asks once whether the terminal repeats characters (see RepeatCheck) and waits a moment for
// the answers; keys typed meanwhile go on to the decoder.
void TerminfoTerminal::Impl::checkRepeats() {
    if (repeatCheck_->question().empty()) return;
    output_.append(repeatCheck_->question());
    // The test glyphs are cleared away in the same write.
    redraw();
    const MonoTime deadline = clock_.now() + repeatAnswerWait;
    for (MonoTime now = clock_.now(); !repeatCheck_->decided() && now < deadline;
         now = clock_.now()) {
        timespec timeout{};
        timespecFor(deadline - now, timeout);
        pollfd fds[2] = {{wakeRead_.get(), POLLIN, 0}, {terminalIn, POLLIN, 0}};
        if (block(fds, 2, &timeout) <= 0) continue;
        if (fds[0].revents & POLLIN) drainWake();
        if (signals_->terminating()) break;
        if (fds[1].revents != 0) readInput();
    }
    const std::string kept = repeatCheck_->stopWaiting();
    if (!kept.empty()) decoder_.feed(kept, clock_.now());
    writer_->limitRepeats(repeatCheck_->reach());
}

void TerminfoTerminal::Impl::enterRawMode() {
    raw_ = original_;
    raw_.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw_.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR | ONLRET);
    raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    raw_.c_cflag |= CS8;
    raw_.c_cc[VMIN] = 1;
    raw_.c_cc[VTIME] = 0;
}

// Takes the terminal (again): raw mode, the second screen, no cursor, keypad mode, the palette;
// then the screen is drawn anew.
void TerminfoTerminal::Impl::enter() {
    tcsetattr(terminalIn, TCSADRAIN, &raw_);
    output_.append(enterBytes_);
    away_ = false;
    signals_->setRestorable(true);
    signals_->takeResized();
    readSize();
    writer_->resize(rows_, columns_);
    redraw();
}

// Gives the terminal back as it was found.
void TerminfoTerminal::Impl::leave() {
    signals_->setRestorable(false);
    output_.append(exitBytes_);
    flush();
    tcsetattr(terminalIn, TCSADRAIN, &original_);
    writer_->forget();
    away_ = true;
}

bool TerminfoTerminal::Impl::readSize() {
    winsize size{};
    if (ioctl(terminalOut, TIOCGWINSZ, &size) != 0 && ioctl(terminalIn, TIOCGWINSZ, &size) != 0) {
        size = {};
    }
    // Without a size from the terminal, its terminfo entry's is taken: the page fits.
    const int rows = size.ws_row > 0 ? size.ws_row : screenRows;
    const int columns = size.ws_col > 0 ? size.ws_col : screenColumns;
    const bool changed = rows != rows_ || columns != columns_;
    rows_ = rows;
    columns_ = columns;
    return changed;
}

// The whole screen anew: the page, or the notice while the terminal is too small for it.
void TerminfoTerminal::Impl::redraw() {
    shownValid_ = false;
    // A terminal that cannot clear its screen has every cell written instead.
    if (description_.codes.clearScreen.empty()) {
        output_.append(description_.codes.exitAttributes +
                       formatCapability(description_.codes.cursorAddress, 0, 0));
        writer_->forget();
    } else {
        output_.append(clearBytes_);
        writer_->cleared();
    }
    if (tooSmall()) {
        const std::vector<std::string> lines = sizeNoticeLines(columns_, rows_);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            output_.append(
                formatCapability(description_.codes.cursorAddress, static_cast<int>(row), 0) +
                lines[row]);
        }
        writer_->forget();
        return;
    }
    if (hasPage_) {
        writer_->draw(last_, output_.pending());
        shownValid_ = true;
    }
}

void TerminfoTerminal::Impl::flush() {
    output_.flush(signals_->terminatingFlag());
}

// Every wait of the terminal: what is written so far reaches the screen first.
int TerminfoTerminal::Impl::block(pollfd* fds, nfds_t count, const timespec* timeout) {
    flush();
    return ppoll(fds, count, timeout, nullptr);
}

void TerminfoTerminal::Impl::endCall() {
    flush();
    if (const int signalNumber = signals_->terminating()) die(signalNumber);
    signals_->leaveCall();
    // A signal that came as the call ended was left to it.
    if (const int signalNumber = signals_->terminating()) {
        signals_->enterCall();
        die(signalNumber);
    }
}

TerminfoTerminal::Impl::~Impl() {
    signals_->enterCall();
    restore();
    signals_->leaveCall();
    const int signalNumber = signals_->terminating();
    signals_.reset();
    if (signalNumber != 0) dieOfSignal(signalNumber);
}

void TerminfoTerminal::Impl::restore() {
    if (!active_) return;
    if (!away_) leave();
    active_ = false;
    writeBytesLog();
}

void TerminfoTerminal::Impl::die(int signalNumber) {
    restore();
    dieOfSignal(signalNumber);
}

void TerminfoTerminal::Impl::writeBytesLog() {
    if (bytesLogPath_.empty()) return;
    // Close-on-exec, as every descriptor of the game's (an ofstream cannot ask for it).
    UniqueFd log(
        ::open(bytesLogPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    if (!log) return;  // said at the start already, where the file could not be opened either
    const std::string text = std::to_string(bytesWritten()) + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(log.get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void TerminfoTerminal::Impl::present(const Page& page) {
    serviceSignals();
    // Polling loops present on every pass: an unchanged page must cost next to nothing.
    const bool same = hasPage_ && std::memcmp(&page.at(1, 1), &last_.at(1, 1),
                                              sizeof(Cell) * screenRows * screenColumns) == 0;
    if (same && (shownValid_ || tooSmall() || away_ || !active_)) return;
    last_ = page;
    hasPage_ = true;
    // While the terminal is too small the notice stays; the page is drawn once it fits.
    if (!active_ || away_ || tooSmall()) return;
    writer_->draw(last_, output_.pending());
    shownValid_ = true;
}

// Reads what the terminal has, once poll has said it has something: a single read takes all of
// it (the keys of one burst come together), and the decoder takes every byte.
void TerminfoTerminal::Impl::readInput() {
    lastInputCheck_ = clock_.now();
    char bytes[4096];
    const ssize_t got = read(terminalIn, bytes, sizeof bytes);
    if (got > 0) {
        // Answers to the start's question are no keys.
        decoder_.feed(repeatCheck_->take(std::string_view(bytes, static_cast<std::size_t>(got))),
                      clock_.now());
        // Keys typed while the notice stands are not the game's.
        if (tooSmall()) decoder_.dropKeys();
        return;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // End of input or an error: the terminal has gone away.
    die(SIGHUP);
}

// Looks at the terminal without waiting, and reads what it has.
void TerminfoTerminal::Impl::checkInput() {
    pollfd input{terminalIn, POLLIN, 0};
    lastInputCheck_ = clock_.now();
    if (poll(&input, 1, 0) > 0) readInput();
}

std::optional<InputEvent> TerminfoTerminal::Impl::pollInput() {
    serviceSignals();
    if (!active_ || away_) return std::nullopt;
    MonoTime now = clock_.now();
    if (tooSmall()) {
        if (now - lastInputCheck_ >= inputCheckInterval) checkInput();
        decoder_.settleIfDue(now);
        decoder_.dropKeys();
        return std::nullopt;
    }
    if (auto key = decoder_.take(now)) return key;
    // Busy loops poll very often; looking at the terminal once a millisecond is soon enough
    // for any typist and saves a system call on every other pass. Just after a read, the
    // terminal had nothing more: what comes later wakes the next wait, so the key that was
    // just read costs no second look.
    if (now - lastInputCheck_ < inputCheckInterval) return std::nullopt;
    checkInput();
    return decoder_.take(clock_.now());
}

void TerminfoTerminal::Impl::drainWake() {
    char bytes[64];
    while (read(wakeRead_.get(), bytes, sizeof bytes) > 0) {
    }
}

void TerminfoTerminal::Impl::waitForInput(std::optional<MonoTime> deadline) {
    for (;;) {
        serviceSignals();
        const MonoTime now = clock_.now();
        const bool reading = active_ && !away_;
        if (reading) {
            decoder_.settleIfDue(now);
            if (tooSmall()) decoder_.dropKeys();
            if (decoder_.hasKey()) return;
        }
        if (deadline && now >= *deadline) return;
        std::optional<MonoTime> wake = deadline;
        if (auto pending = decoder_.deadline(); reading && pending) {
            wake = wake ? std::min(*wake, *pending) : *pending;
        }
        timespec timeout{};
        if (wake) timespecFor(*wake - now, timeout);
        pollfd fds[2] = {{wakeRead_.get(), POLLIN, 0}, {terminalIn, POLLIN, 0}};
        const int ready = block(fds, reading ? 2 : 1, wake ? &timeout : nullptr);
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) drainWake();
        if (reading && fds[1].revents != 0) {
            readInput();
            if (decoder_.hasKey()) return;
        }
    }
}

void TerminfoTerminal::Impl::transitionStep() {
    serviceSignals();
    const MonoTime end = clock_.now() + 0.010;
    for (MonoTime now = clock_.now(); now < end; now = clock_.now()) {
        timespec timeout{};
        timespecFor(end - now, timeout);
        pollfd wake{wakeRead_.get(), POLLIN, 0};
        if (block(&wake, 1, &timeout) > 0) {
            drainWake();
            serviceSignals();
        }
    }
}

void TerminfoTerminal::Impl::bell() {
    serviceSignals();
    if (!active_ || away_) return;
    output_.append(description_.audibleBell.empty() ? std::string("\a") : description_.audibleBell);
}

void TerminfoTerminal::Impl::serviceSignals() {
    if (const int signalNumber = signals_->terminating()) die(signalNumber);
    if (!active_) return;
    if (signals_->takeStopRequest()) suspend();
    if (signals_->takeContinued() && !away_) {
        // Stopped from outside: whoever ran meanwhile may have changed modes and screen.
        enter();
    }
    if (signals_->takeResized() && !away_) {
        readSize();
        writer_->resize(rows_, columns_);
        redraw();
    }
}

void TerminfoTerminal::Impl::suspend() {
    if (away_) return;
    leave();
    signals_->stopAsIfUnhandled();
    enter();
}

void TerminfoTerminal::Impl::waitForShell(pid_t child) {
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child || (done < 0 && errno != EINTR)) return;
        if (signals_->terminating()) {
            kill(child, SIGHUP);
            return;
        }
        pollfd wake{wakeRead_.get(), POLLIN, 0};
        if (block(&wake, 1, nullptr) > 0) drainWake();
    }
}

void TerminfoTerminal::Impl::runShell() {
    serviceSignals();
    if (!active_ || away_) return;
    const char* shellVariable = std::getenv("SHELL");
    const std::string shell =
        shellVariable != nullptr && shellVariable[0] == '/' && access(shellVariable, X_OK) == 0
            ? shellVariable
            : "/bin/sh";
    leave();
    output_.append(shellScreen_);
    flush();

    signals_->shellStarts();
    const pid_t child = fork();
    if (child == 0) {
        // The child is a shell and nothing of the game: it takes the signals' standard actions.
        TerminalSignals::resetForChild();
        // A shell is interactive only with its error output on the terminal too.
        if (!isatty(STDERR_FILENO)) dup2(terminalOut, STDERR_FILENO);
        execl(shell.c_str(), shell.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) waitForShell(child);
    signals_->shellEnded();
    if (signals_->terminating()) return;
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
    enter();
}

TerminfoTerminal::TerminfoTerminal() : impl_(std::make_unique<Impl>()) {}

TerminfoTerminal::~TerminfoTerminal() = default;

void TerminfoTerminal::present(const Page& page) {
    Impl::Call call(*impl_);
    impl_->present(page);
}

bool TerminfoTerminal::isMonochrome() {
    return impl_->monochrome();
}

std::optional<InputEvent> TerminfoTerminal::pollInput() {
    Impl::Call call(*impl_);
    return impl_->pollInput();
}

void TerminfoTerminal::waitForInput(std::optional<MonoTime> deadline) {
    Impl::Call call(*impl_);
    impl_->waitForInput(deadline);
}

void TerminfoTerminal::transitionStep() {
    Impl::Call call(*impl_);
    impl_->transitionStep();
}

void TerminfoTerminal::runShell() {
    Impl::Call call(*impl_);
    impl_->runShell();
}

void TerminfoTerminal::bell() {
    Impl::Call call(*impl_);
    impl_->bell();
}

void TerminfoTerminal::restore() {
    Impl::Call call(*impl_);
    impl_->restore();
}

std::uint64_t TerminfoTerminal::bytesWritten() const {
    return impl_->bytesWritten();
}

}  // namespace tessix
