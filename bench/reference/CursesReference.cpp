// The game drawn by plain curses, for the terminal benchmark (bench/terminal.py): the same game
// on the same clock, files, sound and key decoder as build/tessix, but each page goes to a
// curses screen and curses' own update sends it, as a straightforward curses program would:
// only the cells that differ from the page before are put on the curses screen, and nothing is
// refreshed when none does, so curses compares and sends only what changed. Colours are the nearest
// of 256 (or 16, or 8 with bold) as the game's own terminal layer would choose without setting the
// palette.
//
// Usage: tessix-curses-reference [TIMER=n]   (in the folder of ARCHIVE.TSX)
#include <curses.h>
#include <poll.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "app/Game.h"
#include "app/StartUp.h"
#include "platform/Colours.h"
#include "platform/Cp437.h"
#include "platform/KeyDecoder.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/files/DirectoryFiles.h"
#include "program/SystemPlayer.h"

namespace {

class CursesTerminal : public tessix::Terminal {
public:
    explicit CursesTerminal(tessix::Clock& clock) : clock_(clock) {
        // The locale has to be set before curses starts, since curses encodes wide characters by
        // it.
        std::setlocale(LC_CTYPE, "");
        // newterm reports failure with a null pointer, where initscr would end the process, so
        // main can print the reason.
        if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error("no curses");
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        // Without this curses may break off an update when input is waiting, and a page would
        // reach the terminal only in part.
        typeahead(-1);
        curs_set(0);
        const char* noColour = std::getenv("NO_COLOR");
        // An empty NO_COLOR counts as unset. COLORS has a value only after start_color, so the
        // depth is chosen last; if a test fails, depth_ stays monochrome.
        if (has_colors() && (noColour == nullptr || *noColour == '\0') && start_color() == OK) {
            depth_ = COLORS >= 256  ? tessix::ColourDepth::colours256
                     : COLORS >= 16 ? tessix::ColourDepth::colours16
                                    : tessix::ColourDepth::colours8;
        }
    }
    // When an exception leaves runProgram, this runs before main's handler prints, so the message
    // lands on the restored terminal.
    ~CursesTerminal() override { endwin(); }

    void present(const tessix::Page& page) override {
        bool changed = false;
        for (int row = 1; row <= tessix::screenRows; ++row) {
            for (int column = 1; column <= tessix::screenColumns; ++column) {
                const tessix::Cell cell = page.at(row, column);
                if (shown_ && shownPage_.at(row, column) == cell) continue;
                put(row, column, cell);
                changed = true;
            }
        }
        shownPage_ = page;
        shown_ = true;
        if (changed) wrefresh(stdscr);
    }
    bool isMonochrome() override { return depth_ == tessix::ColourDepth::monochrome; }
    std::optional<tessix::InputEvent> pollInput() override {
        if (auto key = decoder_.take(clock_.now())) return key;
        readInput(0);
        return decoder_.take(clock_.now());
    }
    void waitForInput(std::optional<tessix::MonoTime> deadline) override {
        for (;;) {
            const tessix::MonoTime now = clock_.now();
            decoder_.settleIfDue(now);
            if (decoder_.hasKey() || (deadline && now >= *deadline)) return;
            std::optional<tessix::MonoTime> wake = deadline;
            if (auto pending = decoder_.deadline())
                wake = wake ? std::min(*wake, *pending) : *pending;
            readInput(wake ? static_cast<int>(std::ceil((*wake - now) * 1000)) : -1);
            if (decoder_.hasKey()) return;
        }
    }
    void transitionStep() override {
        timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    void runShell() override {
        def_prog_mode();
        endwin();
        const char* shell = std::getenv("SHELL");
        const pid_t child = fork();
        if (child == 0) {
            execl(shell != nullptr ? shell : "/bin/sh", "sh", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child > 0) waitpid(child, nullptr, 0);
        reset_prog_mode();
        clearok(curscr, TRUE);
        wrefresh(stdscr);
    }
    void bell() override { beep(); }

private:
    void put(int row, int column, tessix::Cell cell) {
        const Look& look = lookFor(cell.attr);
        wchar_t glyph[2] = {static_cast<wchar_t>(tessix::cp437Table[cell.ch]), 0};
        cchar_t shown;
        setcchar(&shown, glyph, look.attributes, look.pair, nullptr);
        mvwadd_wch(stdscr, row - 1, column - 1, &shown);
    }

    // A PC attribute as curses shows it, worked out the first time it is drawn, as a curses
    // program sets up its colour pairs once.
    struct Look {
        attr_t attributes = A_NORMAL;
        short pair = 0;
    };
    const Look& lookFor(std::uint8_t attribute) {
        std::optional<Look>& look = looks_[attribute];
        if (!look) {
            const tessix::TerminalStyle style = tessix::terminalStyle(attribute, depth_);
            look = Look{};
            if (style.bold) look->attributes |= A_BOLD;
            if (style.blink) look->attributes |= A_BLINK;
            if (style.reverse) look->attributes |= A_REVERSE;
            look->pair = pairFor(style);
        }
        return *look;
    }

    void readInput(int milliseconds) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, milliseconds) <= 0) return;
        char bytes[4096];
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        // At end of input poll would report ready again and again, so the program ends here.
        // std::exit does not destroy main's terminal object, hence the endwin by hand.
        if (got <= 0) {
            endwin();
            std::exit(1);
        }
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)), clock_.now());
    }

    // Gives each pair of colours a curses number at its first use and remembers it. Numbers start
    // at 1, because pair 0 is curses' default, which monochrome uses.
    short pairFor(const tessix::TerminalStyle& style) {
        if (depth_ == tessix::ColourDepth::monochrome) return 0;
        const auto key = std::make_pair(style.foreground, style.background);
        auto found = pairs_.find(key);
        if (found != pairs_.end()) return found->second;
        const auto number = static_cast<short>(pairs_.size() + 1);
        init_pair(number, static_cast<short>(style.foreground),
                  static_cast<short>(style.background));
        pairs_[key] = number;
        return number;
    }

    tessix::Clock& clock_;
    tessix::ColourDepth depth_ = tessix::ColourDepth::monochrome;
    std::map<std::pair<int, int>, short> pairs_;
    tessix::KeyDecoder decoder_;
    std::array<std::optional<Look>, 256> looks_;
    tessix::Page shownPage_;  // the page last put on the curses screen
    bool shown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
    tessix::SystemClock clock;
    tessix::DirectoryFiles files(".");
    tessix::SystemRandom random;
    tessix::SystemPlayer player(clock);
    int status = 0;
    try {
        // Built inside the try block, so that a failed start of curses is reported like any later
        // error.
        CursesTerminal terminal(clock);
        tessix::Platform platform{terminal, clock, files, random, commandLine};
        tessix::Game game(platform, player);
        status = tessix::runProgram(game);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessix-curses-reference: %s\n", error.what());
        return 1;
    }
    return status;
}
