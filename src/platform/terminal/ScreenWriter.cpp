#include "platform/terminal/ScreenWriter.h"

#include <algorithm>
#include <utility>

#include "platform/terminal/RepeatCheck.h"
#include "platform/terminal/Terminfo.h"

namespace tessix {

namespace {

// setf and setb number the colours as the PC does: blue 1, red 4.
constexpr std::array<int, 8> pcFromAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

int videoIndex(const TerminalStyle& style) {
    return (style.bold ? 1 : 0) | (style.blink ? 2 : 0) | (style.reverse ? 4 : 0) |
           (style.dim ? 8 : 0) | (style.underline ? 16 : 0);
}

std::string setAttributes(const std::string& code, int video) {
    // standout, underline, reverse, blink, dim, bold, invisible, protected, alternate charset
    return formatCapability(code, 0, (video & 16) != 0, (video & 4) != 0, (video & 2) != 0,
                            (video & 8) != 0, (video & 1) != 0);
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

// A 24-bit colour that the fixed part of the 256-colour palette holds exactly (black and white
// among the PC's colours) goes by its shorter number.
std::string directColourText(int colour, bool foreground) {
    const std::uint32_t rgb = directRgb(colour);
    const int nearest = nearestXterm256(rgb);
    if (xterm256Colour(nearest) == rgb) {
        return std::string(foreground ? "\x1b[38;5;" : "\x1b[48;5;") + std::to_string(nearest) +
               'm';
    }
    return std::string(foreground ? "\x1b[38;2;" : "\x1b[48;2;") + std::to_string(rgb >> 16) + ';' +
           std::to_string((rgb >> 8) & 0xFF) + ';' + std::to_string(rgb & 0xFF) + 'm';
}

std::uint64_t colourKey(const TerminalStyle& style) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(style.foreground)) << 32 |
           static_cast<std::uint32_t>(style.background);
}

// Tells every pair of styles apart, the unknown pen from every known one.
std::array<std::uint64_t, 3> changeKey(const std::optional<TerminalStyle>& from,
                                       const TerminalStyle& to) {
    const std::uint64_t video =
        static_cast<std::uint64_t>(videoIndex(to)) |
        (from ? static_cast<std::uint64_t>(videoIndex(*from)) << 5 : 1 << 10);
    return {from ? colourKey(*from) : 0, colourKey(to), video};
}

}  // namespace

std::string joinGraphicRenditions(const std::string& text) {
    std::string out;
    std::vector<std::string_view> run;  // the parameters of SGR sequences in a row
    std::size_t runStart = 0;           // where the run began in `text`
    std::size_t runEnd = 0;
    auto flush = [&] {
        if (run.size() == 1) {
            out.append(text, runStart, runEnd - runStart);
        } else if (run.size() > 1) {
            out += "\x1b[";
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (i > 0) out += ';';
                if (run[i].empty()) {
                    out += '0';
                } else {
                    out += run[i];
                }
            }
            out += 'm';
        }
        run.clear();
    };
    const std::string_view all = text;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) ++j;
            if (j < text.size() && text[j] == 'm') {
                if (run.empty()) runStart = i;
                run.push_back(all.substr(i + 2, j - i - 2));
                runEnd = j + 1;
                i = j + 1;
                continue;
            }
        }
        flush();
        out += text[i];
        ++i;
    }
    flush();
    return out;
}

ScreenWriter::ScreenWriter(TerminalCodes codes, const CellStyles& styles,
                           const std::array<std::string, 256>& glyphs)
    : codes_(std::move(codes)), glyphs_(glyphs) {
    // A line feed also returns the carriage where the terminal's output is translated.
    if (codes_.down1 == "\n" && !codes_.lineFeedMovesDown) codes_.down1.clear();
    for (int byte = 0; byte < 256; ++byte) {
        const auto first = std::find(glyphs_.begin(), glyphs_.end(), glyphs_[byte]);
        glyphOf_[byte] = static_cast<std::uint8_t>(first - glyphs_.begin());
        blankGlyph_[byte] = glyphs_[byte] == " ";
    }
    blank_ = glyphOf_[' '];
    for (int attribute = 0; attribute < 256; ++attribute) {
        const TerminalStyle& text = styles.text[attribute];
        needOf_[0][attribute] = needNumber({text, false});
        needOf_[1][attribute] = needNumber({styles.blocks[attribute], false});
        needOf_[2][attribute] =
            text.reverse || text.underline ? needOf_[0][attribute] : needNumber({text, true});
    }
    clearedNeed_ = needNumber({TerminalStyle{}, true});
    prepareColours(styles);
    for (int video = 0; video < 32; ++video) {
        setAttributes_[video] = setAttributes(codes_.setAttributes, video);
    }
    prepareMoves();
    forget();
}

std::uint16_t ScreenWriter::needNumber(const Need& need) {
    for (std::size_t i = 0; i < needs_.size(); ++i) {
        const Need& known = needs_[i];
        if (known.blank != need.blank) continue;
        if (need.blank ? known.style.background == need.style.background
                       : known.style == need.style) {
            return static_cast<std::uint16_t>(i);
        }
    }
    needs_.push_back(need);
    return static_cast<std::uint16_t>(needs_.size() - 1);
}

void ScreenWriter::prepareColours(const CellStyles& styles) {
    auto prepare = [&](int colour) {
        if (colour < 0 || isDirectColour(colour) || foregrounds_.count(colour) != 0) return;
        const int sent = codes_.pcColourOrder && colour < 16
                             ? (colour & 8) | pcFromAnsi[static_cast<std::size_t>(colour & 7)]
                             : colour;
        foregrounds_[colour] = formatCapability(codes_.foreground, sent);
        backgrounds_[colour] = formatCapability(codes_.background, sent);
    };
    for (const auto* table : {&styles.text, &styles.blocks}) {
        for (const TerminalStyle& style : *table) {
            prepare(style.foreground);
            prepare(style.background);
        }
    }
}

void ScreenWriter::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    forget();
}

void ScreenWriter::prepareMoves() {
    auto table = [](const std::string& code, int size, int offset) {
        std::vector<std::string> formatted(static_cast<std::size_t>(size) + 1);
        for (int i = 1; i <= size; ++i) formatted[i] = formatCapability(code, i - offset);
        return formatted;
    };
    // Addresses count from 0, counts from 1; both tables are indexed from 1.
    rowAddress_ = table(codes_.rowAddress, screenRows, 1);
    columnAddress_ = table(codes_.columnAddress, screenColumns, 1);
    up_ = table(codes_.up, screenRows, 0);
    down_ = table(codes_.down, screenRows, 0);
    right_ = table(codes_.right, screenColumns, 0);
    left_ = table(codes_.left, screenColumns, 0);
    eraseCharacters_ = table(codes_.eraseCharacters, screenColumns, 0);
    // Every key's update weighs the cursor address of the cells it reaches against the shorter
    // moves: formatting it then, again and again, would cost more than the rest of the update.
    cursorAddress_.assign(codes_.cursorAddress.empty() ? 0 : cellCount, std::string());
    for (std::size_t index = 0; index < cursorAddress_.size(); ++index) {
        cursorAddress_[index] =
            formatCapability(codes_.cursorAddress, static_cast<int>(index) / screenColumns,
                             static_cast<int>(index) % screenColumns);
    }
    repeatTail_.clear();
    std::vector<std::string> tails(screenColumns);
    for (int more = 1; more < screenColumns; ++more) {
        auto tail = repeatTail(codes_.repeat, more);
        if (!tail) return;
        tails[static_cast<std::size_t>(more)] = std::move(*tail);
    }
    repeatTail_ = std::move(tails);
}

void ScreenWriter::forget() {
    state_.shown.fill(unknownLook);
    state_.row = 0;
    state_.column = 0;
    state_.pen.reset();
    regionUnknown_ = true;
}

void ScreenWriter::cleared() {
    state_.shown.fill(Look{blank_, clearedNeed_});
    state_.row = 1;
    state_.column = 1;
    state_.pen = TerminalStyle{};
}

ScreenWriter::Look ScreenWriter::lookOf(const Cell& cell) const {
    const std::uint8_t glyph = glyphOf_[cell.ch];
    if (blankGlyph_[glyph]) return {blank_, needOf_[2][cell.attr]};
    return {glyph, needOf_[isBlockGlyph(cell.ch) ? 1 : 0][cell.attr]};
}

void ScreenWriter::draw(const Page& page, std::string& out) {
    // A cell looks as it did in the page before unless it changed: a key changes few cells.
    Looks& wanted = lastLooks_;
    for (int row = 1, index = 0; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column, ++index) {
            const Cell& cell = page.at(row, column);
            if (!hasLastPage_ || cell != lastPage_.at(row, column)) wanted[index] = lookOf(cell);
        }
    }
    lastPage_ = page;
    hasLastPage_ = true;
    std::vector<int> changed;
    for (int index = 0; index < cellCount; ++index) {
        if (wanted[index] != state_.shown[index]) changed.push_back(index);
    }
    if (changed.empty()) return;
    // A scrolling region left from before would stop the relative moves at its edge.
    if (regionUnknown_) {
        out += formatCapability(codes_.scrollRegion, 0, rows_ - 1);
        state_.row = 0;
        regionUnknown_ = false;
    }
    // The drafts, of which the shortest is sent: along the rows, and style by style; for a
    // large change also both after clearing the screen in its commonest blank.
    std::vector<State> drafts(3, state_);
    drawInOrder(drafts[0], wanted, changed);
    drawGrouped(drafts[1], wanted, changed, false);
    drawGrouped(drafts[2], wanted, changed, true);
    if (!codes_.clearScreen.empty() && changed.size() >= cellCount / 8) {
        State cleared = state_;
        clearFirst(cleared, wanted);
        // The clearing reaches the unchanged cells too.
        std::vector<int> remaining;
        for (int index = 0; index < cellCount; ++index) {
            if (wanted[index] != cleared.shown[index]) remaining.push_back(index);
        }
        drafts.push_back(cleared);
        drawInOrder(drafts.back(), wanted, remaining);
        drafts.push_back(cleared);
        drawGrouped(drafts.back(), wanted, remaining, false);
        drafts.push_back(std::move(cleared));
        drawGrouped(drafts.back(), wanted, remaining, true);
    }
    const auto best = std::min_element(
        drafts.begin(), drafts.end(),
        [](const State& a, const State& b) { return a.out.size() < b.out.size(); });
    state_ = std::move(*best);
    out += state_.out;
    state_.out.clear();
}

void ScreenWriter::clearFirst(State& state, const Looks& wanted) const {
    // Without bce the cleared cells take the terminal's own background, whatever is in force.
    std::vector<int> count(needs_.size(), 0);
    for (const Look& look : wanted) {
        const Need& need = needs_[look.need];
        if (need.blank && (codes_.backColourErase || need.style.background < 0)) {
            ++count[look.need];
        }
    }
    const auto commonest = std::max_element(count.begin(), count.end());
    const int need = *commonest > 0 ? static_cast<int>(commonest - count.begin()) : clearedNeed_;
    useNeed(state, need);
    state.out += codes_.clearScreen;
    state.shown.fill(Look{blank_, static_cast<std::uint16_t>(need)});
    state.row = 1;
    state.column = 1;
}

void ScreenWriter::drawInOrder(State& state, const Looks& wanted,
                               const std::vector<int>& order) const {
    for (int index : order) {
        if (state.shown[index] != wanted[index]) put(state, wanted, index);
    }
}

void ScreenWriter::drawGrouped(State& state, const Looks& wanted, const std::vector<int>& changed,
                               bool blanksFollow) const {
    struct Group {
        int need;
        std::vector<int> cells;
    };
    std::vector<int> groupOf(needs_.size(), -1);
    std::vector<Group> groups;
    for (int index : changed) {
        int& group = groupOf[wanted[index].need];
        if (group < 0) {
            group = static_cast<int>(groups.size());
            groups.push_back({wanted[index].need, {}});
        }
        groups[static_cast<std::size_t>(group)].cells.push_back(index);
    }
    // Next comes the style that is cheapest to reach, its cursor move included; with
    // `blanksFollow`, blanks only after every glyph style, so that they go with one.
    while (!groups.empty()) {
        bool glyphsLeft = false;
        for (const Group& group : groups) {
            glyphsLeft = glyphsLeft || !needs_[static_cast<std::size_t>(group.need)].blank;
        }
        std::optional<std::size_t> best;
        std::size_t bestCost = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (blanksFollow && glyphsLeft &&
                needs_[static_cast<std::size_t>(groups[g].need)].blank) {
                continue;
            }
            const int first = groups[g].cells.front();
            const std::size_t cost =
                needChange(state.pen, groups[g].need).size() +
                cursorTo(state, first / screenColumns + 1, first % screenColumns + 1).size();
            if (!best || cost < bestCost) {
                best = g;
                bestCost = cost;
            }
        }
        // Every other group that the style in force will show goes along (blanks of the same
        // background, glyphs of a style the blanks' background change leaves in force), so that
        // a run of glyphs and blanks is written in one go.
        const int need = groups[*best].need;
        const TerminalStyle pen = satisfies(state.pen, need) ? *state.pen : target(state.pen, need);
        std::vector<int> cells = std::move(groups[*best].cells);
        std::vector<Group> rest;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g == *best) continue;
            if (satisfies(pen, groups[g].need)) {
                cells.insert(cells.end(), groups[g].cells.begin(), groups[g].cells.end());
            } else {
                rest.push_back(std::move(groups[g]));
            }
        }
        std::sort(cells.begin(), cells.end());
        drawInOrder(state, wanted, cells);
        groups = std::move(rest);
    }
}

void ScreenWriter::put(State& state, const Looks& wanted, int index) const {
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    const Look look = wanted[index];
    if (erase(state, wanted, index)) return;
    // The bottom right cell of a terminal that wraps at once would scroll the screen.
    if (codes_.autoMargins && !codes_.lateWrap && row == rows_ && column == columns_) {
        putCorner(state, wanted, index);
        return;
    }
    // Cells that already show what they should, in the style in force, may be written over
    // instead of moved across.
    if (state.row == row && state.column >= 1 && state.column < column && state.pen) {
        std::size_t bytes = 0;
        bool same = true;
        for (int between = index - (column - state.column); between < index && same; ++between) {
            same = state.shown[between] == wanted[between] &&
                   satisfies(state.pen, wanted[between].need);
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
    useNeed(state, look.need);
    state.out += glyphs_[look.glyph];
    state.shown[index] = look;
    const int written = 1 + repeatAfter(state, wanted, index);
    state.column += written;
    // In the last column the cursor waits or has wrapped, depending on the terminal.
    if (column + written - 1 >= columns_) state.row = 0;
}

// Where the cells right of `index` want the glyph just written there, in the same look, and
// repeating it is shorter than writing them: the repeat, and how many cells it filled. It
// comes straight after the glyph, as rep needs, and stays on the page's row; it leaves out the
// bottom right corner of a terminal that would scroll there, and the cells at the end of the
// run that already show the glyph. Only glyphs the terminal was seen to repeat are repeated.
int ScreenWriter::repeatAfter(State& state, const Looks& wanted, int index) const {
    if (repeatTail_.empty() || repeatReach_ == RepeatReach::none) return 0;
    const std::string& glyph = glyphs_[wanted[index].glyph];
    if (repeatReach_ == RepeatReach::ascii &&
        (glyph.size() != 1 || static_cast<unsigned char>(glyph[0]) >= 0x80)) {
        return 0;
    }
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    int lastColumn = std::min(screenColumns, columns_);
    if (codes_.autoMargins && !codes_.lateWrap && row == rows_ && lastColumn == columns_) {
        --lastColumn;
    }
    int last = index;
    while (column + (last - index) < lastColumn && wanted[last + 1] == wanted[index]) ++last;
    while (last > index && state.shown[last] == wanted[last]) --last;
    const int more = last - index;
    if (more == 0) return 0;
    const std::string& tail = repeatTail_[static_cast<std::size_t>(more)];
    if (tail.size() >= glyph.size() * static_cast<std::size_t>(more)) return 0;
    state.out += tail;
    for (int cell = index + 1; cell <= last; ++cell) state.shown[cell] = wanted[index];
    return more;
}

// A run of blanks of one background, from `index` to the right, erased in that background
// where that is shorter than writing its changed cells. The cursor stays where it was put.
bool ScreenWriter::erase(State& state, const Looks& wanted, int index) const {
    const Look look = wanted[index];
    const Need& need = needs_[look.need];
    if (!need.blank) return false;
    if (need.style.background >= 0 && !codes_.backColourErase) return false;
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    const int rowEnd = row * screenColumns - 1;
    int last = index;
    while (last < rowEnd && wanted[last + 1] == look) ++last;
    std::size_t changed = 0;
    for (int cell = index; cell <= last; ++cell) {
        if (state.shown[cell] != wanted[cell]) ++changed;
    }
    std::optional<std::string> best;
    std::size_t cost = 0;
    // The line is erased to the terminal's edge: only where that is the page's edge too.
    if (last == rowEnd && columns_ == screenColumns && !codes_.eraseLine.empty()) {
        best = codes_.eraseLine;
        cost = best->size();
    }
    const int length = last - index + 1;
    const std::string& characters = eraseCharacters_[static_cast<std::size_t>(length)];
    if (!characters.empty()) {
        // The cursor is not moved by the erasure; passing the run costs about a move.
        const std::size_t total =
            characters.size() +
            (last == rowEnd ? 0 : right_[static_cast<std::size_t>(length)].size());
        if (!best || total < cost) {
            best = characters;
            cost = total;
        }
    }
    if (!best || cost >= changed) return false;
    moveTo(state, row, column);
    useNeed(state, look.need);
    state.out += *best;
    for (int cell = index; cell <= last; ++cell) state.shown[cell] = look;
    return true;
}

void ScreenWriter::putCorner(State& state, const Looks& wanted, int index) const {
    const int row = index / screenColumns + 1;
    const int column = index % screenColumns + 1;
    const Look look = wanted[index];
    state.shown[index] = look;
    if (!codes_.autoMarginsOff.empty() && !codes_.autoMarginsOn.empty()) {
        moveTo(state, row, column);
        useNeed(state, look.need);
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
    useNeed(state, look.need);
    state.out += glyphs_[look.glyph];
    state.column = column;
    moveTo(state, row, column - 1);
    useNeed(state, before.need);
    if (!codes_.insertCharacter.empty()) {
        state.out += codes_.insertCharacter + glyphs_[before.glyph];
    } else if (!codes_.insertCharacters.empty()) {
        state.out += formatCapability(codes_.insertCharacters, 1) + glyphs_[before.glyph];
    } else {
        state.out += codes_.enterInsert + glyphs_[before.glyph] + codes_.exitInsert;
    }
    state.shown[index - 1] = before;
    state.row = 0;
}

void ScreenWriter::moveTo(State& state, int row, int column) const {
    if (state.row == row && state.column == column) return;
    if (!codes_.moveInAttributes && state.pen && hasVideo(*state.pen)) {
        state.out += codes_.exitAttributes;
        if (codes_.exitAttributes.empty()) {
            state.pen.reset();
        } else {
            state.pen = TerminalStyle{};
        }
    }
    state.out += cursorTo(state, row, column);
    state.row = row;
    state.column = column;
}

bool ScreenWriter::satisfies(const std::optional<TerminalStyle>& pen, int need) const {
    if (!pen) return false;
    const Need& wanted = needs_[static_cast<std::size_t>(need)];
    if (!wanted.blank) return *pen == wanted.style;
    return pen->background == wanted.style.background && !pen->reverse && !pen->underline;
}

TerminalStyle ScreenWriter::target(const std::optional<TerminalStyle>& pen, int need) const {
    const Need& wanted = needs_[static_cast<std::size_t>(need)];
    // For a blank, the pen in force with the background changed may be the cheaper way.
    if (wanted.blank && pen && !pen->reverse && !pen->underline) {
        TerminalStyle changed = *pen;
        changed.background = wanted.style.background;
        const std::string& kept = styleChange(pen, changed);
        if (kept.size() <= styleChange(pen, wanted.style).size()) return changed;
    }
    return wanted.style;
}

std::string_view ScreenWriter::needChange(const std::optional<TerminalStyle>& pen, int need) const {
    if (satisfies(pen, need)) return {};
    return styleChange(pen, target(pen, need));
}

void ScreenWriter::useNeed(State& state, int need) const {
    if (satisfies(state.pen, need)) return;
    const TerminalStyle style = target(state.pen, need);
    state.out += styleChange(state.pen, style);
    state.pen = style;
}

bool ScreenWriter::hasVideo(const TerminalStyle& style) {
    return style.bold || style.blink || style.reverse || style.dim || style.underline;
}

std::string ScreenWriter::colourText(int colour, bool foreground) const {
    if (colour < 0) return {};
    if (isDirectColour(colour)) return directColourText(colour, foreground);
    const auto& table = foreground ? foregrounds_ : backgrounds_;
    const auto found = table.find(colour);
    return found != table.end() ? found->second : std::string();
}

const std::string& ScreenWriter::styleChange(const std::optional<TerminalStyle>& from,
                                             const TerminalStyle& to) const {
    const auto key = changeKey(from, to);
    auto found = styleChanges_.find(key);
    if (found == styleChanges_.end()) {
        found = styleChanges_.emplace(key, composeStyleChange(from, to)).first;
    }
    return found->second;
}

std::string ScreenWriter::composeStyleChange(const std::optional<TerminalStyle>& from,
                                             const TerminalStyle& to) const {
    std::optional<std::string> best;
    // From scratch: everything off, then on what the style has.
    const bool canReset = !codes_.setAttributes.empty() || !codes_.exitAttributes.empty();
    if (canReset) {
        std::string text;
        if (!codes_.setAttributes.empty()) {
            text = setAttributes_[static_cast<std::size_t>(videoIndex(to))];
        } else {
            text = codes_.exitAttributes;
            if (to.bold) text += codes_.bold;
            if (to.blink) text += codes_.blink;
            if (to.reverse) text += codes_.reverse;
            if (to.dim) text += codes_.dim;
            if (to.underline) text += codes_.underline;
        }
        text += colourText(to.foreground, true);
        text += colourText(to.background, false);
        best = joinGraphicRenditions(text);
    }
    // From the style in force: only what changes, where nothing has to be turned off.
    if (from || !canReset) {
        const TerminalStyle current = from ? *from : TerminalStyle{};
        const bool turnsOff = (current.bold && !to.bold) || (current.blink && !to.blink) ||
                              (current.reverse && !to.reverse) || (current.dim && !to.dim) ||
                              (current.underline && !to.underline) ||
                              (current.foreground >= 0 && to.foreground < 0) ||
                              (current.background >= 0 && to.background < 0);
        std::string text;
        bool possible = !turnsOff || !canReset;
        auto turnOn = [&](bool wanted, bool had, const std::string& code) {
            if (!wanted || had) return;
            // Without the single capability only the reset above can show it.
            if (code.empty() && canReset) possible = false;
            text += code;
        };
        turnOn(to.bold, current.bold, codes_.bold);
        turnOn(to.blink, current.blink, codes_.blink);
        turnOn(to.reverse, current.reverse, codes_.reverse);
        turnOn(to.dim, current.dim, codes_.dim);
        turnOn(to.underline, current.underline, codes_.underline);
        if (to.foreground >= 0 && to.foreground != current.foreground) {
            text += colourText(to.foreground, true);
        }
        if (to.background >= 0 && to.background != current.background) {
            text += colourText(to.background, false);
        }
        if (possible) keepShorter(best, joinGraphicRenditions(text));
    }
    return best ? *best : std::string();
}

const std::string& ScreenWriter::cursorTo(const State& state, int row, int column) const {
    // Where the cursor is unknown, only the absolute moves serve.
    const int fromRow = state.row >= 1 ? state.row : 0;
    const int fromColumn = state.row >= 1 ? state.column : 0;
    // Rows and columns within the page, and one column past it, fit a byte each.
    const std::uint32_t key =
        static_cast<std::uint32_t>(fromRow) << 24 | static_cast<std::uint32_t>(fromColumn) << 16 |
        static_cast<std::uint32_t>(row) << 8 | static_cast<std::uint32_t>(column);
    auto found = cursorMoves_.find(key);
    if (found == cursorMoves_.end()) {
        if (cursorMoves_.size() >= 4096) cursorMoves_.clear();
        found = cursorMoves_.emplace(key, composeCursorTo(fromRow, fromColumn, row, column)).first;
    }
    return found->second;
}

std::string ScreenWriter::composeCursorTo(int fromRow, int fromColumn, int row, int column) const {
    std::optional<std::string> best;
    if (!cursorAddress_.empty()) {
        best = cursorAddress_[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)];
    }
    if (fromRow >= 1) {
        const auto down = row == fromRow ? std::optional<std::string>("") : vertical(fromRow, row);
        const auto across =
            column == fromColumn ? std::optional<std::string>("") : horizontal(fromColumn, column);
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
        if (to == from + 1 && codes_.lineFeedMovesDown) keepShorter(best, "\n");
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
