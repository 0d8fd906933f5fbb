/*
 * Turns a byte stream into screen contents: feed separates printable characters, control bytes and
 * Esc sequences, and escape hands sequences on to control, privateMode or operatingSystemCommand.
 * Glyphs go through print, which stores them with the current pen and wraps by way of lineFeed.
 * Both screens share one cursor, pen and scrolling region, and screen() picks the grid that is
 * written to. Positions are kept from 0 inside and counted from 1 in sequences and in at(). Input
 * cut off at the end of a feed waits in unfinished_, so splitting the bytes differently does not
 * change how they are parsed.
 */
#include "platform/TerminalEmulator.h"

#include <algorithm>
#include <cstdlib>

namespace tessix {

namespace {

// Goes by the lead byte alone: 0xE2 gives 3, for instance. Continuation bytes are not checked, and
// one met on its own counts as a single-byte glyph.
std::size_t utf8Length(unsigned char byte) {
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
}

std::uint32_t hexLevel(std::string_view text) {
    // "AA" or, from 16-bit terminals, "AAAA": the high byte.
    const unsigned long value = std::strtoul(std::string(text).c_str(), nullptr, 16);
    // Each digit beyond the second is four bits to drop: "FF80" is shifted right by 8 and gives
    // 0xFF.
    return static_cast<std::uint32_t>(text.size() > 2 ? value >> ((text.size() - 2) * 4) : value);
}

}  // namespace

// Numbers below 16 have no fixed colour, since a program may redefine those palette entries.
std::optional<std::uint32_t> TerminalEmulator::fixedColour(int colour) {
    if (isDirectColour(colour)) return directRgb(colour);
    if (colour >= 16 && colour < 256) return xterm256Colour(colour);
    return std::nullopt;
}

bool TerminalEmulator::sameColour(int a, int b) {
    // The first fixedColour(a) test matters: without it two palette colours such as 1 and 2 would
    // both be nullopt and compare equal.
    return a == b || (fixedColour(a) && fixedColour(a) == fixedColour(b));
}

// Both sizes must be at least 1. The second screen is copied from cells_, which works because
// cells_ is declared before it; the scrolling region starts as the whole screen.
TerminalEmulator::TerminalEmulator(int rows, int columns, bool lateWrap, bool backColourErase)
    : rows_(rows),
      columns_(columns),
      lateWrap_(lateWrap),
      backColourErase_(backColourErase),
      cells_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))),
      alternateCells_(cells_),
      bottom_(rows - 1) {}

const TerminalEmulator::Cell& TerminalEmulator::at(int row, int column) const {
    // No range check here: row and column must lie within 1 to rows_ and 1 to columns_.
    return screen()[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

std::string TerminalEmulator::rowText(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) text += at(row, column).glyph;
    return text;
}

// Contents stay anchored at the top left: rows and columns beyond the new size are dropped, and
// new cells are plain spaces in the default style. The scrolling region goes back to the whole
// screen, because its old edges may no longer exist.
void TerminalEmulator::resize(int rows, int columns) {
    for (Screen* screen : {&cells_, &alternateCells_}) {
        screen->resize(static_cast<std::size_t>(rows));
        for (auto& line : *screen) line.resize(static_cast<std::size_t>(columns));
    }
    rows_ = rows;
    columns_ = columns;
    top_ = 0;
    bottom_ = rows - 1;
    row_ = std::min(row_, rows - 1);
    column_ = std::min(column_, columns - 1);
    waiting_ = false;
}

// Erased cells take the background in force where the terminal erases so (bce), as xterm and
// the Linux console do.
TerminalEmulator::Cell TerminalEmulator::blank() const {
    Cell cell;
    // Only the background is taken from the pen; bold, underline and the rest stay off in an
    // erased cell.
    if (backColourErase_) cell.style.background = pen_.background;
    return cell;
}

std::string TerminalEmulator::takeAnswers() {
    std::string answers = std::move(answers_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly, or old answers
    // might be handed out twice.
    answers_.clear();
    return answers;
}

void TerminalEmulator::feed(std::string_view bytes) {
    // What the last feed left over goes in front, so a cut sequence is parsed again from its first
    // byte.
    const std::string data = unfinished_ + std::string(bytes);
    unfinished_.clear();
    std::size_t i = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '\x1b') {
            const std::size_t used = escape(data, i);
            if (used == 0) {
                // Kept from the Esc on. Nothing of the sequence has been applied yet, so parsing
                // it anew has no double effect.
                unfinished_ = data.substr(i);
                return;
            }
            // rep repeats the character written just before it, and nothing after anything else.
            lastPrinted_.clear();
            i += used;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            const std::size_t length = utf8Length(byte);
            // A character cut in the middle waits for its remaining bytes: after E2 94 the third
            // byte must come with a later feed.
            if (i + length > data.size()) {
                unfinished_ = data.substr(i);
                return;
            }
            print(data.substr(i, length));
            i += length;
            continue;
        }
        lastPrinted_.clear();
        switch (c) {
            case '\r':
                column_ = 0;
                waiting_ = false;
                break;
            case '\b':
                column_ = std::max(0, column_ - 1);
                waiting_ = false;
                break;
            case '\n':
                // The output is not translated: straight down.
                waiting_ = false;
                lineFeed();
                break;
            case '\x07':
                ++bells_;
                break;
            case '\x0e':
            case '\x0f':  // shift out and in: the writer uses the standard character set only
                break;
            default:
                problems.push_back("control " + std::to_string(byte));
                break;
        }
        ++i;
    }
}

// The sequence that begins with the Esc at `at`; returns the bytes it takes, 0 when it is not
// complete yet.
std::size_t TerminalEmulator::escape(std::string_view bytes, std::size_t at) {
    // An Esc as the last byte could begin any sequence, so it is held back.
    if (at + 1 >= bytes.size()) return 0;
    const char next = bytes[at + 1];
    switch (next) {
        case '[': {
            // Parameters run up to the final byte, which lies in 0x40 to 0x7E. For Esc [ 2 J
            // starting at 0, end is 3 and the sequence takes 4 bytes.
            std::size_t end = at + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
            if (end >= bytes.size()) return 0;
            const std::string parameters(bytes.substr(at + 2, end - at - 2));
            if (!parameters.empty() && parameters[0] == '?') {
                privateMode(bytes[end], parameters.substr(1));
            } else {
                control(bytes[end], parameters);
            }
            return end + 1 - at;
        }
        case ']':
            return operatingSystemCommand(bytes, at);
        case '(':
        case ')':
            return at + 2 < bytes.size() ? 3 : 0;  // only the standard sets are used
        case 'M':
            // Moves up one row, the reverse of a line feed: on the region's top row the region
            // scrolls down instead, and on row 0 outside the region nothing moves.
            waiting_ = false;
            if (row_ == top_) {
                scrollDown(top_, bottom_);
            } else if (row_ > 0) {
                --row_;
            }
            return 2;
        case '=':
            keypadMode_ = true;
            return 2;
        case '>':
            keypadMode_ = false;
            return 2;
        case '7':
            // The same saved fields serve mode 1049, so a switch to the second screen replaces
            // what was saved here.
            savedRow_ = row_;
            savedColumn_ = column_;
            savedPen_ = pen_;
            return 2;
        case '8':
            row_ = savedRow_;
            column_ = savedColumn_;
            pen_ = savedPen_;
            return 2;
        default:
            problems.push_back("escape " + std::string(1, next));
            return 2;
    }
}

// Palettes: xterm's "Esc ] 4 ; n ; rgb:RR/GG/BB" and "Esc ] 104", the Linux console's
// "Esc ] P nrrggbb" and "Esc ] R".
std::size_t TerminalEmulator::operatingSystemCommand(std::string_view bytes, std::size_t at) {
    if (at + 2 >= bytes.size()) return 0;
    // The console's form has no terminator, only a fixed length of 10 bytes, so it must be
    // recognised before the search for one below.
    if (bytes[at + 2] == 'P') {
        if (at + 10 > bytes.size()) return 0;
        const std::string_view entry = bytes.substr(at + 3, 7);
        // One digit of entry number and three pairs of levels: "1FF8000" sets entry 1 to 0xFF8000.
        palette_[static_cast<int>(hexLevel(entry.substr(0, 1)))] =
            hexLevel(entry.substr(1, 2)) << 16 | hexLevel(entry.substr(3, 2)) << 8 |
            hexLevel(entry.substr(5, 2));
        return 10;
    }
    if (bytes[at + 2] == 'R') {
        palette_.clear();
        return 3;
    }
    std::size_t end = at + 2;
    std::size_t length = 0;
    for (; end < bytes.size(); ++end) {
        if (bytes[end] == '\x07') {
            length = end + 1 - at;
            break;
        }
        // The two-byte terminator needs both bytes present; with only its Esc received, length
        // stays 0 and the sequence waits for more.
        if (bytes[end] == '\x1b' && end + 1 < bytes.size() && bytes[end + 1] == '\\') {
            length = end + 2 - at;
            break;
        }
    }
    if (length == 0) return 0;
    const std::string_view text = bytes.substr(at + 2, end - at - 2);
    if (text == "104") {
        palette_.clear();
    } else if (text.substr(0, 2) == "4;") {
        // Pairs of a number and a colour, as many as given.
        std::string_view rest = text.substr(2);
        // Each turn takes one pair off the front: "1;rgb:ff/80/00" sets entry 1 to 0xFF8000. Pairs
        // set before a malformed one stay in force.
        while (!rest.empty()) {
            const std::size_t semicolon = rest.find(';');
            if (semicolon == std::string_view::npos || rest.substr(semicolon + 1, 4) != "rgb:") {
                problems.push_back("palette " + std::string(text));
                return length;
            }
            const int number = std::atoi(std::string(rest.substr(0, semicolon)).c_str());
            std::string_view levels = rest.substr(semicolon + 5);
            const std::size_t next = levels.find(';');
            // The remainder has to be taken before levels is shortened to its own colour in the
            // next statement.
            rest = next == std::string_view::npos ? std::string_view() : levels.substr(next + 1);
            levels = levels.substr(0, next);
            const std::size_t slash1 = levels.find('/');
            const std::size_t slash2 = levels.find('/', slash1 + 1);
            palette_[number] = hexLevel(levels.substr(0, slash1)) << 16 |
                               hexLevel(levels.substr(slash1 + 1, slash2 - slash1 - 1)) << 8 |
                               hexLevel(levels.substr(slash2 + 1));
        }
    } else {
        problems.push_back("operating system command " + std::string(text));
    }
    return length;
}

void TerminalEmulator::print(std::string glyph) {
    // The wrap put off when the last column was written happens now, before the new glyph is
    // placed.
    if (waiting_) {
        waiting_ = false;
        column_ = 0;
        lineFeed();
    }
    auto& line = screen()[static_cast<std::size_t>(row_)];
    if (inserting_) {
        // Insert mode pushes the rest of the line right; the last cell drops off, so the line
        // keeps its width.
        line.insert(line.begin() + column_, blank());
        line.pop_back();
    }
    // Copied before the glyph is moved into the cell, for a rep that may follow.
    lastPrinted_ = glyph;
    line[static_cast<std::size_t>(column_)] = Cell{std::move(glyph), pen_};
    if (column_ < columns_ - 1) {
        ++column_;
    } else if (!autoWrap_) {
    } else if (lateWrap_) {
        // The cursor stays on the last column: on 80 columns it is still at column 80 after the
        // 80th glyph, and only the 81st starts a new row.
        waiting_ = true;
    } else {
        column_ = 0;
        lineFeed();
    }
}

void TerminalEmulator::lineFeed() {
    // Only the region's bottom row scrolls. A cursor below the region moves down as far as the
    // last row and then stays there.
    if (row_ == bottom_) {
        scrollUp(top_, bottom_);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void TerminalEmulator::scrollUp(int top, int bottom) {
    Screen& cells = screen();
    // Removing the top row first shifts the others up, so the blank row lands at index bottom.
    // With rows A B C D and the region 0 to 2, the result is B C blank D: rows outside the region
    // keep their place.
    cells.erase(cells.begin() + top);
    cells.insert(cells.begin() + bottom,
                 std::vector<Cell>(static_cast<std::size_t>(columns_), blank()));
}

void TerminalEmulator::scrollDown(int top, int bottom) {
    Screen& cells = screen();
    // The bottom row goes first, so the insertion at top leaves the rows below the region where
    // they were: A B C D with the region 0 to 2 becomes blank A B D.
    cells.erase(cells.begin() + bottom);
    cells.insert(cells.begin() + top,
                 std::vector<Cell>(static_cast<std::size_t>(columns_), blank()));
}

// Both ends are included and cut to the line, so callers may pass a range that runs past the edge.
// The cursor does not move.
void TerminalEmulator::eraseCells(int row, int from, int to) {
    auto& line = screen()[static_cast<std::size_t>(row)];
    for (int column = std::max(0, from); column <= std::min(to, columns_ - 1); ++column) {
        line[static_cast<std::size_t>(column)] = blank();
    }
}

void TerminalEmulator::privateMode(char final, const std::string& parameters) {
    waiting_ = false;
    const bool on = final == 'h';
    if (final == 'c') return;  // the Linux console's cursor shape
    if (final != 'h' && final != 'l') {
        problems.push_back("private sequence " + parameters + final);
        return;
    }
    // The parameters are compared as one string, so each sequence sets a single mode; a list such
    // as "1000;1006" ends up in problems.
    if (parameters == "1049") {
        // Switching on twice would otherwise overwrite the saved cursor with one from the second
        // screen.
        if (on == alternate_) return;
        // As xterm: the cursor is saved with the colours in force, and given back with them.
        if (on) {
            savedRow_ = row_;
            savedColumn_ = column_;
            savedPen_ = pen_;
            // Must be set before the erasing, since eraseCells works on the screen that alternate_
            // selects; the first screen stays as it was.
            alternate_ = true;
            for (int row = 0; row < rows_; ++row) eraseCells(row, 0, columns_ - 1);
        } else {
            alternate_ = false;
            row_ = savedRow_;
            column_ = savedColumn_;
            pen_ = savedPen_;
        }
    } else if (parameters == "25") {
        cursorHidden_ = !on;
    } else if (parameters == "1") {
        // Shares its flag with Esc = and Esc >, so whichever came last decides.
        keypadMode_ = on;
    } else if (parameters == "7") {
        autoWrap_ = on;
    } else if (parameters == "12") {
        // cursor blinking
    } else if (parameters == "1000") {
        mouseButtons_ = on;
    } else if (parameters == "1006") {
        sgrMouse_ = on;
    } else {
        problems.push_back("mode ?" + parameters + final);
    }
}

void TerminalEmulator::control(char final, const std::string& parameters) {
    // Any control sequence cancels a pending wrap, so the next glyph goes where the cursor stands.
    waiting_ = false;
    std::vector<int> numbers;
    // Empty parameters count as 0: "5;;7" gives 5, 0, 7 and "5;" gives 5, 0. The <= makes even an
    // empty string yield one 0, so numbers[0] exists.
    for (std::size_t start = 0; start <= parameters.size();) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        numbers.push_back(std::atoi(parameters.substr(start, end - start).c_str()));
        start = end + 1;
    }
    const int first = numbers[0];
    // For moves and counts a missing or zero parameter means 1. The erasing cases use first
    // instead, where 0 has its own meaning.
    const int count = std::max(1, first);
    // Vertical moves stop at the scrolling region's edge when they start inside it.
    const int lowest = row_ <= bottom_ ? bottom_ : rows_ - 1;
    const int highest = row_ >= top_ ? top_ : 0;
    auto& line = screen()[static_cast<std::size_t>(row_)];
    switch (final) {
        case 'H':
            // "5;10" puts the cursor at row_ 4 and column_ 9; positions beyond the screen stop at
            // its edge.
            row_ = std::clamp(count - 1, 0, rows_ - 1);
            column_ =
                std::clamp(std::max(1, numbers.size() > 1 ? numbers[1] : 1) - 1, 0, columns_ - 1);
            break;
        case 'd':
            row_ = std::clamp(count - 1, 0, rows_ - 1);
            break;
        case 'G':
            column_ = std::clamp(count - 1, 0, columns_ - 1);
            break;
        case 'A':
            row_ = std::max(highest, row_ - count);
            break;
        case 'B':
            row_ = std::min(lowest, row_ + count);
            break;
        case 'C':
            column_ = std::min(columns_ - 1, column_ + count);
            break;
        case 'D':
            column_ = std::max(0, column_ - count);
            break;
        case '@':
            for (int i = 0; i < count; ++i) {
                line.insert(line.begin() + column_, blank());
                line.pop_back();
            }
            break;
        case 'X':
            // The range includes its end, hence the minus 1: a count of 3 at column_ 0 clears
            // columns 0 to 2.
            eraseCells(row_, column_, column_ + count - 1);
            break;
        case 'K':
            if (first == 0) eraseCells(row_, column_, columns_ - 1);
            if (first == 1) eraseCells(row_, 0, column_);
            if (first == 2) eraseCells(row_, 0, columns_ - 1);
            break;
        case 'J':
            if (first == 0) {
                eraseCells(row_, column_, columns_ - 1);
                for (int row = row_ + 1; row < rows_; ++row) eraseCells(row, 0, columns_ - 1);
            } else if (first == 2) {
                for (int row = 0; row < rows_; ++row) eraseCells(row, 0, columns_ - 1);
            } else {
                problems.push_back("erase " + parameters + final);
            }
            break;
        case 'h':
        case 'l':
            if (first == 4) {
                inserting_ = final == 'h';
            } else if (first != 34) {  // screen's cursor visibility
                problems.push_back("mode " + parameters + final);
            }
            break;
        case 'r':
            // Edges arrive counted from 1 and inclusive: "3;10" gives top_ 2 and bottom_ 9, and no
            // parameters give the whole screen. The cursor goes to the top left corner.
            top_ = std::max(1, first) - 1;
            bottom_ = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : rows_) - 1;
            row_ = column_ = 0;
            break;
        case 'm':
            selectGraphics(numbers);
            break;
        case 't':
            break;  // xterm's title stack
        case 'b':   // rep: the character just written, count times more
            // feed clears lastPrinted_ only after the sequence is done, so the glyph is still
            // known here, but a second rep straight after this one finds none.
            if (lastPrinted_.empty()) {
                problems.push_back("a repeat after no character");
                break;
            }
            if (repeats_ == Repeats::none) break;
            if (repeats_ == Repeats::asciiOnly &&
                (lastPrinted_.size() != 1 || static_cast<unsigned char>(lastPrinted_[0]) >= 0x80)) {
                break;
            }
            // Repeats go through print, so they wrap, scroll and insert like typed glyphs.
            for (int i = 0; i < count; ++i) print(lastPrinted_);
            break;
        case 'n':  // device status: 6 asks for the cursor position report
            if (first != 6) {
                problems.push_back("status request " + parameters);
            } else if (answering_) {
                // Reported from 1: row_ 4 and column_ 9 answer Esc [5;10R. It collects in answers_
                // until takeAnswers fetches it.
                answers_ +=
                    "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(column_ + 1) + "R";
            }
            break;
        default:
            problems.push_back("sequence " + parameters + final);
            break;
    }
}

void TerminalEmulator::selectGraphics(const std::vector<int>& numbers) {
    // Applied from left to right, so "0;1;31" resets the pen first and then sets bold and
    // foreground 1.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 0) {
            pen_ = TerminalStyle{};
        } else if (n == 1) {
            pen_.bold = true;
        } else if (n == 2) {
            pen_.dim = true;
        } else if (n == 4) {
            pen_.underline = true;
        } else if (n == 5) {
            pen_.blink = true;
        } else if (n == 7) {
            pen_.reverse = true;
        } else if (n == 10) {
            // the standard character set
        } else if (n == 22) {
            // One code ends both, as there is no separate one for bold or dim alone.
            pen_.bold = pen_.dim = false;
        } else if (n == 24) {
            pen_.underline = false;
        } else if (n == 25) {
            pen_.blink = false;
        } else if (n == 27) {
            pen_.reverse = false;
        } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
            (n == 38 ? pen_.foreground : pen_.background) = numbers[i + 2];
            // Skips the 5 and the colour number; read as codes of their own, "38;5;1" would also
            // switch on blink and bold.
            i += 2;
        } else if ((n == 38 || n == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
            const auto level = [&](std::size_t k) {
                // Clamped to a byte, so that a level above 255 cannot spill into its neighbour
                // when shifted.
                return static_cast<std::uint32_t>(std::clamp(numbers[i + k], 0, 255));
            };
            (n == 38 ? pen_.foreground : pen_.background) =
                directColour(level(2) << 16 | level(3) << 8 | level(4));
            i += 4;
        } else if (n >= 30 && n <= 37) {
            pen_.foreground = n - 30;
        } else if (n >= 40 && n <= 47) {
            pen_.background = n - 40;
        } else if (n >= 90 && n <= 97) {
            // The bright colours follow the first eight: 91 becomes colour 9.
            pen_.foreground = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen_.background = n - 100 + 8;
        } else if (n == 39) {
            // -1 stands for no colour chosen, which is the terminal's default.
            pen_.foreground = -1;
        } else if (n == 49) {
            pen_.background = -1;
        } else {
            problems.push_back("graphics " + std::to_string(n));
        }
    }
}

}  // namespace tessix
