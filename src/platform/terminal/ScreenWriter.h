// Turns pages into the bytes that bring a terminal's screen up to date, from the terminal's own
// capability strings. It remembers what the screen shows, the cursor and the colours in force,
// so that an update sends only the changed cells, each colour once where it can: cells of equal
// colours are drawn together, short cursor moves replace long ones, unchanged cells are written
// over instead of moved across when that is shorter, and the colours stay set between updates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Cells.h"
#include "platform/Colours.h"

namespace tessix {

// Terminfo strings and flags the writer draws with, padding removed; an empty string is a
// capability the terminal lacks.
struct TerminalCodes {
    std::string cursorAddress;              // cup
    std::string cursorHome;                 // home
    std::string scrollRegion;               // csr
    std::string rowAddress;                 // vpa
    std::string columnAddress;              // hpa
    std::string up, down, right, left;      // cuu cud cuf cub, with a count
    std::string up1, down1, right1, left1;  // cuu1 cud1 cuf1 cub1
    std::string carriageReturn;             // cr
    std::string exitAttributes;             // sgr0
    std::string setAttributes;              // sgr
    std::string bold, blink, reverse;
    std::string foreground, background;         // setaf setab, or setf setb (see pcColourOrder)
    bool pcColourOrder = false;                 // the colour strings number blue 1 and red 4
    std::string autoMarginsOff, autoMarginsOn;  // rmam smam
    std::string insertCharacter;                // ich1
    std::string insertCharacters;               // ich, with a count
    std::string enterInsert, exitInsert;        // smir rmir
    bool autoMargins = false;                   // am
    bool lateWrap = false;                      // xenl: the cursor waits in the last column
    bool moveInAttributes = false;              // msgr: moving with bold or reverse on is safe
};

class ScreenWriter {
public:
    // `styles` gives each attribute byte its look, `glyphs` each character byte its bytes in the
    // terminal's encoding.
    ScreenWriter(TerminalCodes codes, const std::array<TerminalStyle, 256>& styles,
                 const std::array<std::string, 256>& glyphs);

    // The terminal's size, the page at its top left corner. Forgets the screen.
    void resize(int rows, int columns);
    // From now on nothing is known of the screen, the cursor, the colours or the scrolling
    // region: someone else has written to the terminal.
    void forget();
    // Appends to `out` what brings the screen to `page`; nothing when it already shows it.
    void draw(const Page& page, std::string& out);
    // Appends what puts the look of `attribute` in force and the cursor at the top left, for
    // whoever writes to the terminal next and takes both for granted.
    void handOver(std::uint8_t attribute, std::string& out);

private:
    static constexpr int cellCount = screenRows * screenColumns;
    // What one cell shows: its glyph's first byte and its style's number. Two cells that look
    // alike compare equal whatever their bytes.
    struct Look {
        std::uint8_t glyph = 0;
        std::uint16_t style = 0;
        bool operator==(const Look&) const = default;
    };
    static constexpr Look unknownLook{0, 0xFFFF};

    // The screen as an update left it, or as a draft of one.
    struct State {
        std::array<Look, cellCount> shown{};
        int row = 0;  // the cursor, 0 when unknown
        int column = 0;
        int style = -1;  // the style in force (normalStyle_ after a reset), -1 when unknown
        std::string out;
    };

    void prepareMoves();
    void drawInOrder(State& state, const std::array<Look, cellCount>& wanted,
                     const std::vector<int>& order) const;
    void drawGrouped(State& state, const std::array<Look, cellCount>& wanted,
                     const std::vector<int>& changed) const;
    void put(State& state, const std::array<Look, cellCount>& wanted, int index) const;
    void putCorner(State& state, const std::array<Look, cellCount>& wanted, int index) const;
    void moveTo(State& state, int row, int column) const;
    void useStyle(State& state, int style) const;
    std::string styleChange(int from, int to) const;
    std::string cursorTo(const State& state, int row, int column) const;
    std::optional<std::string> vertical(int from, int to) const;
    std::optional<std::string> horizontal(int from, int to) const;
    bool hasVideo(int style) const;

    TerminalCodes codes_;
    std::vector<TerminalStyle> styles_;  // the distinct looks, then the terminal's normal one
    int normalStyle_ = 0;
    std::array<std::uint16_t, 256> styleOf_{};
    std::array<std::uint8_t, 256> glyphOf_{};  // the first byte with the same glyph
    std::array<std::string, 256> glyphs_;
    int rows_ = screenRows;
    int columns_ = screenColumns;
    State state_;
    bool regionUnknown_ = true;

    // The capability strings with their arguments, formatted once: colours by number, sgr by
    // bold, blink and reverse, and the moves within the page: vpa by row, hpa by column, the
    // relative moves by count.
    std::array<std::string, 256> foregrounds_, backgrounds_;
    std::array<std::string, 8> setAttributes_;
    std::vector<std::string> rowAddress_, columnAddress_;
    std::vector<std::string> up_, down_, right_, left_;
};

}  // namespace tessix
