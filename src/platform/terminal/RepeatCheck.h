// Whether the terminal really repeats a character with rep, asked of the terminal itself once at
// start-up. Many terminals claim an xterm entry (which has rep) and repeat only ASCII characters
// (tmux) or nothing at all (some multiplexers and remote screens); a repeat they drop leaves its
// cells out and shifts the rest of the row. So rep goes only as far as the terminal showed it
// goes: a test glyph of several bytes and an ASCII one are each written and repeated, and after
// each the terminal is asked where its cursor stands (a cursor position report). The cursor must
// have moved by exactly the glyph and its repeats.
//
// The question is written on the second screen before its first page, which clears it away in
// the same write: the player never sees it. Answers that come late (after the terminal gave up
// waiting) are still taken out of the input, so that they never come out as keys (a report reads
// like F3 with modifiers).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/ScreenWriter.h"

namespace tessix {

// What follows a character to repeat it `more` times beyond it: rep's text after its character,
// where that text does not depend on the character (it then also serves glyphs of several
// bytes). Nothing without rep or with a rep of another form.
std::optional<std::string> repeatTail(const std::string& repeat, int more);

class RepeatCheck {
public:
    // The test glyph's row on the screen, counted from 1. Not the first: a report from row 1
    // ("Esc [ 1 ; 2 R") is also what xterm sends for a modified F3.
    static constexpr int testRow = 2;
    // The repeats asked for after each test glyph.
    static constexpr int testRepeats = 4;

    // `wideGlyph` is a glyph of the game's in its bytes for the terminal (a box line).
    RepeatCheck(const TerminalCodes& codes, const std::string& wideGlyph);

    // The bytes to send; empty when there is nothing to ask (no rep of the usual form), and
    // then the answer is none.
    const std::string& question() const { return question_; }
    // Whether answers are still to come.
    bool waiting() const { return answers_ < 2 && !question_.empty(); }
    // Whether the waiting time is over (see stopWaiting) or both answers are in.
    bool decided() const { return decided_ || !waiting(); }

    // Takes the bytes of one read from the terminal and gives back the others: the keys typed
    // meanwhile. The unfinished start of a report at the end is kept for the next read; once
    // the waiting has stopped, only where it has come as far as a digit.
    std::string_view take(std::string_view bytes);
    // No more time to wait: the reach stays what the answers in so far make it. Returns the
    // bytes kept back as a possible start of a report that are the player's: an Esc or Esc [.
    std::string stopWaiting();

    // How far rep may go, from the answers that came in time.
    RepeatReach reach() const;

private:
    void answer(int row, int column);

    std::string question_;
    int answers_ = 0;
    bool wideRepeated_ = false;
    bool asciiRepeated_ = false;
    bool decided_ = false;
    std::string kept_;  // an unfinished report held back from the last read
    std::string rest_;  // the bytes given back by take
};

}  // namespace tessix
