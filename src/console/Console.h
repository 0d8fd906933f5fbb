// The console: the visible page, the off-screen page, current colours and the screen-kit
// settings, with the drawing primitives that need nothing but them.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/Block.h"
#include "platform/Cells.h"
#include "platform/InputEvent.h"

namespace tessix {

enum class Target { display, offScreen };

struct DropShadow {
    bool on = false;
    bool attributeOnly = true;  // the characters under the shadow stay
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x08;
    int width = 2;
};

struct ConsoleState {
    Page display;
    Page screenBuffer;  // the off-screen page
    Target target = Target::display;
    int fg = 7;
    int bg = 0;
    // The colours of the program's messages and status lines: bright white on blue.
    int textFg = 15;
    int textBg = 1;
    int cursorRow = 1;
    int cursorColumn = 1;
    ColourMap globalMap{};
    bool globalMapMode = false;
    bool monochrome = false;
    DropShadow shadow;
    // Keys and mouse presses taken from the terminal and not yet read by the program.
    std::deque<InputEvent> keyQueue;
    // Whether the screen on show acts on mouse presses; while it does not, they are dropped as
    // they arrive (console/Input.h).
    bool takesPresses = false;
};

// Foreground 16..31 means blinking foreground - 16.
std::uint8_t makeAttr(int fg, int bg);
std::uint8_t monochromeAttr(std::uint8_t attr);

void setColours(ConsoleState& console, int fg, int bg);
void printAt(ConsoleState& console, int fg, int bg, int row, int column, std::string_view text);
void clearScreen(ConsoleState& console);
// Writes each line in the text colours, one row below the other from (row, column).
void printLines(ConsoleState& console, int row, int column,
                std::initializer_list<std::string_view> lines);
// Writes a line in the text colours.
void printText(ConsoleState& console, int row, int column, std::string_view text);

void setTarget(ConsoleState& console, Target target);
void loadGlobalMap(ConsoleState& console, const ColourMap& map);
void setGlobalMapMode(ConsoleState& console, bool on);
void setMonochromeMapping(ConsoleState& console);
// A row or column of 0 means the block's default. A block with its own colour map takes its
// colours from `map` when one is given (global map mode still comes first).
void showBlock(ConsoleState& console, const ScreenBlock& block, int row = 0, int column = 0,
               const ColourMap* map = nullptr);

}  // namespace tessix
