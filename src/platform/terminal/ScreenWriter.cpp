#include "platform/terminal/ScreenWriter.h"

#include <curses.h>

#include <algorithm>
#include <utility>

namespace tessix {

namespace {

// setf and setb number the colours as the PC does: blue 1, red 4.
constexpr std::array<int, 8> pcFromAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

std::string format(const std::string& code, int first = 0, int second = 0) {
    if (code.empty()) return {};
    const char* text = tiparm(code.c_str(), first, second);
    return text != nullptr ? std::string(text) : std::string();
}

std::string setAttributes(const std::string& code, bool bold, bool blink, bool reverse) {
    if (code.empty()) return {};
    // standout, underline, reverse, blink, dim, bold, invisible, protected, alternate charset
    const char* text =
        tiparm(code.c_str(), 0, 0, reverse ? 1 : 0, blink ? 1 : 0, 0, bold ? 1 : 0, 0, 0, 0);
    return text != nullptr ? std::string(text) : std::string();
}

void keepShorter(std::optional<std::string>& best, std::string candidate) {
    if (!best || candidate.size() < best->size()) best = std::move(candidate);
}

// `single` repeated `count` times, where that is a usable move.
void considerRepeated(std::optional<std::string>& best, const std::string& single, int count) {
    if (single.empty()) return;
    const auto length = single.size() * static_cast<std::size_t>(count);
    if (best && length >= best->size()) return;
    std::string text;
    for (int i = 0; i < count; ++i) text += single;
    best = std::move(text);
}

void considerFormatted(std::optional<std::string>& best, const std::vector<std::string>& table,
                       int index) {
    if (index >= 0 && index < static_cast<int>(table.size()) && !table[index].empty()) {
        keepShorter(best, table[index]);
    }
}

}  // namespace

ScreenWriter::ScreenWriter(TerminalCodes codes, const std::array<TerminalStyle, 256>& styles,
                           const std::array<std::string, 256>& glyphs)
    : codes_(std::move(codes)), glyphs_(glyphs) {
    // A line feed also returns the carriage where the terminal's output is translated.
    if (codes_.down1 == "\n") codes_.down1.clear();
    for (int attribute = 0; attribute < 256; ++attribute) {
        const auto found = std::find(styles_.begin(), styles_.end(), styles[attribute]);
        styleOf_[attribute] = static_cast<std::uint16_t>(found - styles_.begin());
        if (found == styles_.end()) styles_.push_back(styles[attribute]);
    }
    const auto normal = std::find(styles_.begin(), styles_.end(), TerminalStyle{});
    normalStyle_ = static_cast<int>(normal - styles_.begin());
    if (normal == styles_.end()) styles_.push_back(TerminalStyle{});
    for (int byte = 0; byte < 256; ++byte) {
        const auto first = std::find(glyphs_.begin(), glyphs_.end(), glyphs_[byte]);
        glyphOf_[byte] = static_cast<std::uint8_t>(first - glyphs_.begin());
    }
    for (int number = 0; number < 256; ++number) {
        const int sent = codes_.pcColourOrder && number < 16
                             ? (number & 8) | pcFromAnsi[static_cast<std::size_t>(number & 7)]
                             : number;
        foregrounds_[number] = format(codes_.foreground, sent);
        backgrounds_[number] = format(codes_.background, sent);
    }
    for (int video = 0; video < 8; ++video) {
        setAttributes_[video] = setAttributes(codes_.setAttributes, (video & 1) != 0,
                                              (video & 2) != 0, (video & 4) != 0);
    }
    prepareMoves();
    forget();
}

void ScreenWriter::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    forget();
}

void ScreenWriter::prepareMoves() {
    auto table = [](const std::string& code, int size, int offset) {
        std::vector<std::string> formatted(static_cast<std::size_t>(size) + 1);
        for (int i = 1; i <= size; ++i) formatted[i] = format(code, i - offset);
        return formatted;
    };
    // Addresses count from 0, counts from 1; both tables are indexed from 1.
    rowAddress_ = table(codes_.rowAddress, screenRows, 1);
    columnAddress_ = table(codes_.columnAddress, screenColumns, 1);
    up_ = table(codes_.up, screenRows, 0);
    down_ = table(codes_.down, screenRows, 0);
    right_ = table(codes_.right, screenColumns, 0);
    left_ = table(codes_.left, screenColumns, 0);
}

void ScreenWriter::forget() {
    state_.shown.fill(unknownLook);
    state_.row = 0;
    state_.column = 0;
    state_.style = -1;
    regionUnknown_ = true;
}

void ScreenWriter::handOver(std::uint8_t attribute, std::string& out) {
    useStyle(state_, styleOf_[attribute]);
    moveTo(state_, 1, 1);
    out += state_.out;
    state_.out.clear();
}

void ScreenWriter::draw(const Page& page, std::string& out) {
    std::array<Look, cellCount> wanted;
    std::vector<int> changed;
    for (int index = 0; index < cellCount; ++index) {
        const Cell& cell = page.at(index / screenColumns + 1, index % screenColumns + 1);
        wanted[index] = Look{glyphOf_[cell.ch], styleOf_[cell.attr]};
        if (wanted[index] != state_.shown[index]) changed.push_back(index);
    }
    if (changed.empty()) return;
    // A scrolling region left from before (curses sets one for the size it first assumed) would
    // stop the relative moves at its edge.
    if (regionUnknown_) {
        out += format(codes_.scrollRegion, 0, rows_ - 1);
        state_.row = 0;
        regionUnknown_ = false;
    }
    // Two orders, the shorter is sent: along the rows, and style by style.
    State inRows = state_;
    drawInOrder(inRows, wanted, changed);
    State grouped = state_;
    drawGrouped(grouped, wanted, changed);
    state_ = std::move(grouped.out.size() < inRows.out.size() ? grouped : inRows);
    out += state_.out;
    state_.out.clear();
}

void ScreenWriter::drawInOrder(State& state, const std::array<Look, cellCount>& wanted,
                               const std::vector<int>& order) const {
    for (int index : order) {
        if (state.shown[index] != wanted[index]) put(state, wanted, index);
    }
}

void ScreenWriter::drawGrouped(State& state, const std::array<Look, cellCount>& wanted,
                               const std::vector<int>& changed) const {
    std::vector<int> groupOf(styles_.size(), -1);
    std::vector<std::vector<int>> groups;
    for (int index : changed) {
        int& group = groupOf[wanted[index].style];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.emplace_back();
        }
        groups[group].push_back(index);
    }
    // Next comes the style that is cheapest to reach, its cursor move included.
    while (!groups.empty()) {
        std::size_t best = 0;
        std::size_t bestCost = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            const int first = groups[g].front();
            const std::size_t cost =
                styleChange(state.style, wanted[first].style).size() +
                cursorTo(state, first / screenColumns + 1, first % screenColumns + 1).size();
            if (g == 0 || cost < bestCost) {
                best = g;
                bestCost = cost;
            }
        }
        drawInOrder(state, wanted, groups[best]);
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

void ScreenWriter::put(State& state, const std::array<Look, cellCount>& wanted, int index) const {
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    const Look look = wanted[index];
    // The bottom right cell of a terminal that wraps at once would scroll the screen.
    if (codes_.autoMargins && !codes_.lateWrap && row == rows_ && column == columns_) {
        putCorner(state, wanted, index);
        return;
    }
    // Cells that already show what they should, in the style in force, may be written over
    // instead of moved across.
    if (state.row == row && state.column >= 1 && state.column < column && state.style >= 0) {
        std::size_t bytes = 0;
        bool same = true;
        for (int between = index - (column - state.column); between < index && same; ++between) {
            same = state.shown[between] == wanted[between] && wanted[between].style == state.style;
            bytes += glyphs_[wanted[between].glyph].size();
        }
        if (same && bytes <= cursorTo(state, row, column).size()) {
            for (int between = index - (column - state.column); between < index; ++between) {
                state.out += glyphs_[wanted[between].glyph];
            }
            state.column = column;
        }
    }
    moveTo(state, row, column);
    useStyle(state, look.style);
    state.out += glyphs_[look.glyph];
    state.column += 1;
    // In the last column the cursor waits or has wrapped, depending on the terminal.
    if (column >= columns_) state.row = 0;
    state.shown[index] = look;
}

void ScreenWriter::putCorner(State& state, const std::array<Look, cellCount>& wanted,
                             int index) const {
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    const Look look = wanted[index];
    state.shown[index] = look;
    if (!codes_.autoMarginsOff.empty() && !codes_.autoMarginsOn.empty()) {
        moveTo(state, row, column);
        useStyle(state, look.style);
        state.out += codes_.autoMarginsOff + glyphs_[look.glyph] + codes_.autoMarginsOn;
        state.row = 0;
        return;
    }
    // Else the cell is written one to the left and pushed into place by an insertion before
    // its neighbour, which is written again.
    const bool insertMode = !codes_.enterInsert.empty() && !codes_.exitInsert.empty();
    if (column < 2 ||
        (codes_.insertCharacter.empty() && codes_.insertCharacters.empty() && !insertMode)) {
        return;
    }
    const Look before = wanted[index - 1];
    moveTo(state, row, column - 1);
    useStyle(state, look.style);
    state.out += glyphs_[look.glyph];
    state.column = column;
    moveTo(state, row, column - 1);
    useStyle(state, before.style);
    if (!codes_.insertCharacter.empty()) {
        state.out += codes_.insertCharacter + glyphs_[before.glyph];
    } else if (!codes_.insertCharacters.empty()) {
        state.out += format(codes_.insertCharacters, 1) + glyphs_[before.glyph];
    } else {
        state.out += codes_.enterInsert + glyphs_[before.glyph] + codes_.exitInsert;
    }
    state.shown[index - 1] = before;
    state.row = 0;
}

void ScreenWriter::moveTo(State& state, int row, int column) const {
    if (state.row == row && state.column == column) return;
    if (!codes_.moveInAttributes && state.style >= 0 && hasVideo(state.style)) {
        state.out += codes_.exitAttributes;
        state.style = codes_.exitAttributes.empty() ? -1 : normalStyle_;
    }
    state.out += cursorTo(state, row, column);
    state.row = row;
    state.column = column;
}

void ScreenWriter::useStyle(State& state, int style) const {
    if (state.style == style) return;
    state.out += styleChange(state.style, style);
    state.style = style;
}

bool ScreenWriter::hasVideo(int style) const {
    const TerminalStyle& s = styles_[static_cast<std::size_t>(style)];
    return s.bold || s.blink || s.reverse;
}

std::string ScreenWriter::styleChange(int from, int to) const {
    const TerminalStyle& target = styles_[static_cast<std::size_t>(to)];
    std::optional<std::string> best;
    // From scratch: everything off, then on what the style has.
    const bool canReset = !codes_.setAttributes.empty() || !codes_.exitAttributes.empty();
    if (canReset) {
        std::string text;
        if (!codes_.setAttributes.empty()) {
            text = setAttributes_[(target.bold ? 1 : 0) | (target.blink ? 2 : 0) |
                                  (target.reverse ? 4 : 0)];
        } else {
            text = codes_.exitAttributes;
            if (target.bold) text += codes_.bold;
            if (target.blink) text += codes_.blink;
            if (target.reverse) text += codes_.reverse;
        }
        if (target.foreground >= 0) text += foregrounds_[target.foreground];
        if (target.background >= 0) text += backgrounds_[target.background];
        best = std::move(text);
    }
    // From the style in force: only what changes, where nothing has to be turned off.
    if (from >= 0 || !canReset) {
        const TerminalStyle current =
            from >= 0 ? styles_[static_cast<std::size_t>(from)] : TerminalStyle{};
        const bool turnsOff = (current.bold && !target.bold) || (current.blink && !target.blink) ||
                              (current.reverse && !target.reverse) ||
                              (current.foreground >= 0 && target.foreground < 0) ||
                              (current.background >= 0 && target.background < 0);
        std::string text;
        bool possible = !turnsOff || !canReset;
        auto turnOn = [&](bool wanted, bool had, const std::string& code) {
            if (!wanted || had) return;
            // Without the single capability only the reset above can show it.
            if (code.empty() && canReset) possible = false;
            text += code;
        };
        turnOn(target.bold, current.bold, codes_.bold);
        turnOn(target.blink, current.blink, codes_.blink);
        turnOn(target.reverse, current.reverse, codes_.reverse);
        if (target.foreground >= 0 && target.foreground != current.foreground) {
            text += foregrounds_[target.foreground];
        }
        if (target.background >= 0 && target.background != current.background) {
            text += backgrounds_[target.background];
        }
        if (possible) keepShorter(best, std::move(text));
    }
    return best ? *best : std::string();
}

std::string ScreenWriter::cursorTo(const State& state, int row, int column) const {
    std::optional<std::string> best;
    if (!codes_.cursorAddress.empty()) best = format(codes_.cursorAddress, row - 1, column - 1);
    if (state.row >= 1) {
        const auto down =
            row == state.row ? std::optional<std::string>("") : vertical(state.row, row);
        const auto across = column == state.column ? std::optional<std::string>("")
                                                   : horizontal(state.column, column);
        if (down && across) keepShorter(best, *down + *across);
    }
    if (!best && !codes_.cursorHome.empty()) {
        const auto down = row == 1 ? std::optional<std::string>("") : vertical(1, row);
        const auto across = column == 1 ? std::optional<std::string>("") : horizontal(1, column);
        if (down && across) best = codes_.cursorHome + *down + *across;
    }
    return best ? *best : std::string();
}

std::optional<std::string> ScreenWriter::vertical(int from, int to) const {
    std::optional<std::string> best;
    considerFormatted(best, rowAddress_, to);
    if (to > from) {
        considerFormatted(best, down_, to - from);
        considerRepeated(best, codes_.down1, to - from);
    } else {
        considerFormatted(best, up_, from - to);
        considerRepeated(best, codes_.up1, from - to);
    }
    return best;
}

std::optional<std::string> ScreenWriter::horizontal(int from, int to) const {
    std::optional<std::string> best;
    considerFormatted(best, columnAddress_, to);
    if (to > from) {
        considerFormatted(best, right_, to - from);
        considerRepeated(best, codes_.right1, to - from);
    } else {
        considerFormatted(best, left_, from - to);
        considerRepeated(best, codes_.left1, from - to);
    }
    if (!codes_.carriageReturn.empty()) {
        std::optional<std::string> rest;
        if (to == 1) rest = "";
        considerFormatted(rest, right_, to - 1);
        considerRepeated(rest, codes_.right1, to - 1);
        if (rest) keepShorter(best, codes_.carriageReturn + *rest);
    }
    return best;
}

}  // namespace tessix
