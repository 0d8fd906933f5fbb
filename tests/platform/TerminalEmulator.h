// A small ANSI terminal for tests: it applies the control sequences the screen writer and the
// terminfo entries of xterm, tmux, screen, the Linux console, vt100 and ansi produce, keeps the
// modes a program sets (second screen, cursor, keypad, palette), repeats a character (rep) only
// straight after it was written, answers where its cursor is (and saves the colours with the
// cursor, as xterm does), and shows what a player would see in each cell. It can also play the
// terminals that repeat only ASCII characters (tmux), that ignore rep or that answer nothing.
// Anything it does not understand is kept in `problems`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colours.h"

namespace tessix {

class TerminalEmulator {
public:
    struct Cell {
        std::string glyph = " ";
        TerminalStyle style;
        bool operator==(const Cell&) const = default;
    };

    // Which characters rep repeats.
    enum class Repeats { all, asciiOnly, none };

    // `lateWrap` as terminfo's xenl: writing the last column leaves the cursor there until the
    // next character. `backColourErase` as bce: erased cells take the background in force.
    TerminalEmulator(int rows, int columns, bool lateWrap, bool backColourErase = true);

    void feed(std::string_view bytes);
    void setRepeats(Repeats repeats) { repeats_ = repeats; }
    // Whether it answers the questions asked (the cursor position report); it does at first.
    void setAnswering(bool answering) { answering_ = answering; }
    // What it answered since the last call, to be sent back to the program.
    std::string takeAnswers();
    // Rows and columns count from 1, on the screen shown (the second one while it is on).
    const Cell& at(int row, int column) const;
    std::string rowText(int row) const;
    int cursorRow() const { return row_ + 1; }
    int cursorColumn() const { return column_ + 1; }
    const TerminalStyle& pen() const { return pen_; }
    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    bool secondScreen() const { return alternate_; }
    bool cursorHidden() const { return cursorHidden_; }
    bool keypadMode() const { return keypadMode_; }
    bool autoWrap() const { return autoWrap_; }
    // Mouse buttons reported (mode 1000), and in the SGR form (1006).
    bool mouseReporting() const { return mouseButtons_; }
    bool sgrMouse() const { return sgrMouse_; }
    // The palette entries a program set (as 0xRRGGBB), all gone after a palette reset.
    const std::map<int, std::uint32_t>& palette() const { return palette_; }
    int bells() const { return bells_; }

    // The colour a cell shows where it does not depend on the palette: a 24-bit colour, or
    // one of the 256-colour palette's fixed part (16 up).
    static std::optional<std::uint32_t> fixedColour(int colour);
    // Two colours look alike: the same number, or the same fixed colour.
    static bool sameColour(int a, int b);

    std::vector<std::string> problems;

private:
    using Screen = std::vector<std::vector<Cell>>;
    Screen& screen() { return alternate_ ? alternateCells_ : cells_; }
    const Screen& screen() const { return alternate_ ? alternateCells_ : cells_; }
    std::size_t escape(std::string_view bytes, std::size_t at);
    std::size_t operatingSystemCommand(std::string_view bytes, std::size_t at);
    void print(std::string glyph);
    void lineFeed();
    void scrollUp(int top, int bottom);
    void scrollDown(int top, int bottom);
    void control(char final, const std::string& parameters);
    void privateMode(char final, const std::string& parameters);
    void selectGraphics(const std::vector<int>& numbers);
    void eraseCells(int row, int from, int to);
    Cell blank() const;

    int rows_, columns_;
    bool lateWrap_;
    bool backColourErase_;
    Screen cells_, alternateCells_;
    bool alternate_ = false;
    bool cursorHidden_ = false;
    bool keypadMode_ = false;
    bool mouseButtons_ = false;
    bool sgrMouse_ = false;
    int savedRow_ = 0, savedColumn_ = 0;
    TerminalStyle savedPen_;
    int row_ = 0, column_ = 0;
    bool waiting_ = false;  // at the last column, with xenl
    bool autoWrap_ = true;
    bool inserting_ = false;
    int top_ = 0, bottom_;
    TerminalStyle pen_;
    std::map<int, std::uint32_t> palette_;
    int bells_ = 0;
    Repeats repeats_ = Repeats::all;
    bool answering_ = true;
    std::string answers_;
    std::string unfinished_;   // a sequence cut off at the end of a feed
    std::string lastPrinted_;  // the glyph just written, when nothing else came after it
};

}  // namespace tessix
