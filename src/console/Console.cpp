/*
 * Draws text and prepared blocks as character-and-attribute cells in the pages of ConsoleState.
 * Text and clearing go to the display page, while showBlock writes to whichever page setTarget
 * last chose. The setters only store values that later drawing calls read, so they must run before
 * the drawing they are meant to affect. Nothing here reaches the terminal; that happens when flush
 * presents the display page.
 */
#include "console/Console.h"

namespace tessix {

// Packs both colours into one byte, background in the high four bits. A blinking foreground moves
// its 16 into the top bit: fg 20, bg 1 become 4 and 9, giving 9 * 16 + 4 = 148 (0x94).
std::uint8_t makeAttr(int fg, int bg) {
    if (fg > 15) {
        fg -= 16;
        bg += 8;
    }
    return static_cast<std::uint8_t>(bg * 16 + fg);
}

std::uint8_t monochromeAttr(std::uint8_t attr) {
    // A background of 7 stays reversed: the foreground's low three bits are cleared while its
    // bright bit and the blink bit survive, so 0x7F becomes 0x78.
    if ((attr & 0x70) == 0x70) return static_cast<std::uint8_t>((attr & 0xF8) | 0x70);
    // Other backgrounds turn black and the foreground white, keeping brightness and blink: 0x1E
    // becomes 0x0F.
    return static_cast<std::uint8_t>((attr | 7) & 0x8F);
}

void setColours(ConsoleState& console, int fg, int bg) {
    console.fg = fg;
    console.bg = bg;
}

// Text output uses the current colours as they are; the monochrome conversion belongs to blocks.
static std::uint8_t currentAttr(const ConsoleState& console) {
    return makeAttr(console.fg, console.bg);
}

void printAt(ConsoleState& console, int fg, int bg, int row, int column, std::string_view text) {
    // These colours stay current after the call, so a later clearScreen fills with them.
    setColours(console, fg, bg);
    std::uint8_t attr = currentAttr(console);
    console.cursorRow = row;
    console.cursorColumn = column;
    for (char ch : text) {
        if (console.cursorColumn > screenColumns) {
            // Text that runs past the right edge wraps, as on the PC screen.
            console.cursorColumn = 1;
            // On the last row the row number stays, so longer text overwrites that row from column
            // 1 instead of scrolling.
            if (console.cursorRow < screenRows) ++console.cursorRow;
        }
        console.display.at(console.cursorRow, console.cursorColumn) = {
            static_cast<std::uint8_t>(ch), attr};
        ++console.cursorColumn;
    }
}

void clearScreen(ConsoleState& console) {
    console.display.fill({' ', currentAttr(console)});
    console.cursorRow = 1;
    console.cursorColumn = 1;
}

void printLines(ConsoleState& console, int row, int column,
                std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) printText(console, row++, column, line);
}

void printText(ConsoleState& console, int row, int column, std::string_view text) {
    printAt(console, console.textFg, console.textBg, row, column, text);
}

void setTarget(ConsoleState& console, Target target) {
    console.target = target;
}

void loadGlobalMap(ConsoleState& console, const ColourMap& map) {
    console.globalMap = map;
}

void setGlobalMapMode(ConsoleState& console, bool on) {
    console.globalMapMode = on;
}

void setMonochromeMapping(ConsoleState& console) {
    console.monochrome = true;
}

static void addShadow(ConsoleState& console, Page& page, int row, int column, int width,
                      int height) {
    const DropShadow& shadow = console.shadow;
    // A shadow that would cross the bottom or right edge is left out whole, not clipped.
    if (row + height > screenRows || column + width - 1 + shadow.width > screenColumns) return;
    std::uint8_t attr = console.monochrome ? monochromeAttr(shadow.attr) : shadow.attr;
    forEachShadowCell(row, column, width, height, shadow.width, [&](int r, int c) {
        Cell& cell = page.at(r, c);
        if (!shadow.attributeOnly) cell.ch = shadow.ch;
        cell.attr = attr;
    });
}

void showBlock(ConsoleState& console, const ScreenBlock& block, int row, int column,
               const ColourMap* map) {
    if (row == 0) row = block.defaultRow;
    if (column == 0) column = block.defaultColumn;
    Page& page = console.target == Target::display ? console.display : console.screenBuffer;
    for (int r = 1; r <= block.height; ++r) {
        for (int c = 1; c <= block.width; ++c) {
            std::uint8_t attr = block.colourAt(r, c);
            if (block.colourMap) {
                const ColourMap& colours = console.globalMapMode ? console.globalMap
                                           : map != nullptr      ? *map
                                                                 : *block.colourMap;
                // In a block with a map the colours are indexes counted from 1, so 1 reads entry 0
                // and a value of 0 must not occur.
                attr = colours[static_cast<std::size_t>(attr - 1)];
            }
            // This has to follow the map lookup, because before it the value may be an index and
            // not an attribute.
            if (console.monochrome) attr = monochromeAttr(attr);
            page.at(row + r - 1, column + c - 1) = {block.charAt(r, c), attr};
        }
    }
    if (console.shadow.on) addShadow(console, page, row, column, block.width, block.height);
}

}  // namespace tessix
