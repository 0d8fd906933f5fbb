// A small ANSI terminal for tests: it applies the control sequences the screen writer and the
// terminfo entries of xterm, tmux, the Linux console, vt100 and ansi produce, and shows what a
// player would see in each cell. Anything it does not understand is kept in `problems`.
#pragma once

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

    // `lateWrap` as terminfo's xenl: writing the last column leaves the cursor there until the
    // next character.
    TerminalEmulator(int rows, int columns, bool lateWrap);

    void feed(std::string_view bytes);
    // Rows and columns count from 1.
    const Cell& at(int row, int column) const;
    int cursorRow() const { return row_ + 1; }
    int cursorColumn() const { return column_ + 1; }
    const TerminalStyle& pen() const { return pen_; }

    std::vector<std::string> problems;

private:
    void print(std::string glyph);
    void lineFeed();
    void scrollUp(int top, int bottom);
    void scrollDown(int top, int bottom);
    void control(char final, const std::string& parameters);
    void selectGraphics(const std::vector<int>& numbers);
    Cell blank() const;

    int rows_, columns_;
    bool lateWrap_;
    std::vector<std::vector<Cell>> cells_;
    int row_ = 0, column_ = 0;
    bool waiting_ = false;  // at the last column, with xenl
    bool autoWrap_ = true;
    bool inserting_ = false;
    int top_ = 0, bottom_;
    TerminalStyle pen_;
};

}  // namespace tessix
