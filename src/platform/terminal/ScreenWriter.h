// Turns pages into the bytes that bring a terminal's screen up to date, from the terminal's own
// capability strings. It remembers what the screen shows, the cursor and the colours in force,
// so that an update sends only the changed cells, each colour once where it can: cells of equal
// colours are drawn together, short cursor moves (a line feed for one row down) replace long
// ones, unchanged cells are written over instead of moved across when that is shorter, runs of
// blanks are erased rather than written where the terminal erases in the colour in force, runs
// of one glyph in one style are repeated (rep) where the terminal can, colour changes go in one
// sequence, and the colours stay set between updates.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Cells.h"
#include "platform/Colours.h"

namespace tessix {

// Terminfo strings and flags the writer draws with, padding removed; an empty string is a
// capability the terminal lacks.
struct TerminalCodes {
    std::string cursorAddress;                         // cup
    std::string cursorHome;                            // home
    std::string scrollRegion;                          // csr
    std::string rowAddress;                            // vpa
    std::string columnAddress;                         // hpa
    std::string up, down, right, left;                 // cuu cud cuf cub, with a count
    std::string up1, down1, right1, left1;             // cuu1 cud1 cuf1 cub1
    std::string carriageReturn;                        // cr
    std::string exitAttributes;                        // sgr0
    std::string setAttributes;                         // sgr
    std::string bold, blink, reverse, dim, underline;  // bold blink rev dim smul
    std::string foreground, background;         // setaf setab, or setf setb (see pcColourOrder)
    bool pcColourOrder = false;                 // the colour strings number blue 1 and red 4
    std::string autoMarginsOff, autoMarginsOn;  // rmam smam
    std::string insertCharacter;                // ich1
    std::string insertCharacters;               // ich, with a count
    std::string enterInsert, exitInsert;        // smir rmir
    std::string eraseCharacters;                // ech, with a count
    std::string eraseLine;                      // el
    std::string clearScreen;                    // clear: all blank, the cursor at the top left
    std::string repeat;                         // rep: character p1, p2 times in all
    bool autoMargins = false;                   // am
    bool lateWrap = false;                      // xenl: the cursor waits in the last column
    bool moveInAttributes = false;              // msgr: moving with bold or reverse on is safe
    bool backColourErase = false;  // bce: erased cells take the background colour in force
    // A line feed moves straight down, the column kept: the terminal's output is not
    // translated (the carriage does not return with it).
    bool lineFeedMovesDown = false;
};

// Which runs rep may draw: the terminal repeats every character, only ASCII ones (tmux), or
// none that can be relied on.
enum class RepeatReach { none, ascii, all };

class ScreenWriter {
public:
    // `styles` gives each cell its look, `glyphs` each character byte its bytes in the
    // terminal's encoding.
    ScreenWriter(TerminalCodes codes, const CellStyles& styles,
                 const std::array<std::string, 256>& glyphs);

    // The terminal's size, the page at its top left corner. Forgets the screen.
    void resize(int rows, int columns);
    // From now on nothing is known of the screen, the cursor, the colours or the scrolling
    // region: someone else has written to the terminal.
    void forget();
    // The terminal's attributes were reset and its screen cleared (sgr0, clear): all blank in
    // its own colours, the cursor at the top left.
    void cleared();
    // Appends to `out` what brings the screen to `page`; nothing when it already shows it.
    void draw(const Page& page, std::string& out);
    // Repeats only the glyphs the terminal is known to repeat; all where codes has rep, until
    // told otherwise.
    void limitRepeats(RepeatReach reach) { repeatReach_ = reach; }

private:
    static constexpr int cellCount = screenRows * screenColumns;
    // What a cell needs of the colours in force to be drawn: the style exactly, or for a blank
    // only its background (the foreground, bold and blink do not show on a blank).
    struct Need {
        TerminalStyle style;
        bool blank = false;
    };
    // What one cell shows: its glyph's first byte and its need's number. Two cells that look
    // alike compare equal whatever their bytes.
    struct Look {
        std::uint8_t glyph = 0;
        std::uint16_t need = 0;
        bool operator==(const Look&) const = default;
    };
    static constexpr Look unknownLook{0, 0xFFFF};
    using Looks = std::array<Look, cellCount>;

    // The screen as an update left it, or as a draft of one.
    struct State {
        Looks shown{};
        int row = 0;  // the cursor, 0 when unknown
        int column = 0;
        std::optional<TerminalStyle> pen;  // the style in force, when known
        std::string out;
    };

    void prepareMoves();
    void prepareColours(const CellStyles& styles);
    std::uint16_t needNumber(const Need& need);
    Look lookOf(const Cell& cell) const;
    void clearFirst(State& state, const Looks& wanted) const;
    void drawInOrder(State& state, const Looks& wanted, const std::vector<int>& order) const;
    void drawGrouped(State& state, const Looks& wanted, const std::vector<int>& changed,
                     bool blanksFollow) const;
    void put(State& state, const Looks& wanted, int index) const;
    int repeatAfter(State& state, const Looks& wanted, int index) const;
    bool erase(State& state, const Looks& wanted, int index) const;
    void putCorner(State& state, const Looks& wanted, int index) const;
    void moveTo(State& state, int row, int column) const;
    void useNeed(State& state, int need) const;
    bool satisfies(const std::optional<TerminalStyle>& pen, int need) const;
    TerminalStyle target(const std::optional<TerminalStyle>& pen, int need) const;
    std::string_view needChange(const std::optional<TerminalStyle>& pen, int need) const;
    const std::string& styleChange(const std::optional<TerminalStyle>& from,
                                   const TerminalStyle& to) const;
    std::string composeStyleChange(const std::optional<TerminalStyle>& from,
                                   const TerminalStyle& to) const;
    std::string colourText(int colour, bool foreground) const;
    // The shortest way there; the text stands until the next call.
    const std::string& cursorTo(const State& state, int row, int column) const;
    std::string composeCursorTo(int fromRow, int fromColumn, int row, int column) const;
    std::optional<std::string> vertical(int from, int to) const;
    std::optional<std::string> horizontal(int from, int to) const;
    static bool hasVideo(const TerminalStyle& style);

    TerminalCodes codes_;
    std::vector<Need> needs_;
    // The need of a cell by its kind (text, block glyph, blank) and attribute.
    std::array<std::array<std::uint16_t, 256>, 3> needOf_{};
    std::uint16_t clearedNeed_ = 0;            // a blank in the terminal's own colours
    std::array<std::uint8_t, 256> glyphOf_{};  // the first byte with the same glyph
    std::array<bool, 256> blankGlyph_{};
    std::uint8_t blank_ = ' ';
    std::array<std::string, 256> glyphs_;
    int rows_ = screenRows;
    int columns_ = screenColumns;
    State state_;
    bool regionUnknown_ = true;
    // The page drawn last and its looks, which depend on the cells alone.
    Page lastPage_;
    Looks lastLooks_{};
    bool hasLastPage_ = false;

    // The capability strings with their arguments, formatted once: colours by number, sgr by
    // its video attributes, and the moves within the page: cup by cell, vpa by row, hpa by
    // column, the relative moves and erasures by count.
    std::map<int, std::string> foregrounds_, backgrounds_;
    std::array<std::string, 32> setAttributes_;
    std::vector<std::string> rowAddress_, columnAddress_;
    std::vector<std::string> up_, down_, right_, left_, eraseCharacters_;
    std::vector<std::string> cursorAddress_;  // cup by cell index, empty without cup
    // By count n, what follows a glyph to repeat it n times more: rep's text after its
    // character, where that does not depend on the character (it then also serves the glyphs
    // of several bytes). Empty without rep.
    std::vector<std::string> repeatTail_;
    RepeatReach repeatReach_ = RepeatReach::all;
    // The style changes composed so far, by the styles from and to (see changeKey): an update
    // weighs the same few changes many times over, and composing one joins its sequences anew.
    mutable std::map<std::array<std::uint64_t, 3>, std::string> styleChanges_;
    // The cursor moves worked out so far, by where the cursor is and where it goes: an update
    // weighs each cell's move several times. Emptied when it grows large.
    mutable std::unordered_map<std::uint32_t, std::string> cursorMoves_;
};

// Joins SGR sequences that follow each other ("Esc [ 1 m", "Esc [ 3 1 m") into one.
std::string joinGraphicRenditions(const std::string& text);

}  // namespace tessix
