// Which colours to draw with on a terminal: what its terminfo entry says, what the environment
// adds (COLORTERM, XTERM_VERSION, NO_COLOR) and the player's own choice (TESSIX_COLOURS).
#pragma once

#include <string>

#include "platform/Colours.h"
#include "platform/terminal/Terminfo.h"

namespace tessix {

// What the environment says about colours; an unset variable is an empty string.
struct ColourEnvironment {
    std::string term;          // TERM
    std::string colourTerm;    // COLORTERM: "truecolor" or "24bit" where 24-bit colours work
    std::string xtermVersion;  // XTERM_VERSION: set by xterm itself
    std::string noColour;      // NO_COLOR: any text but the empty one asks for no colours
    std::string choice;        // TESSIX_COLOURS: truecolor, 256, 16, 8 or mono

    static ColourEnvironment fromProcess();
};

struct ColourChoice {
    ColourDepth depth = ColourDepth::monochrome;
    // The terminal's first sixteen palette entries are set to the PC's colours for the run and
    // given back at its end; the colours are then drawn by those numbers.
    bool setPalette = false;
    bool operator==(const ColourChoice&) const = default;
};

// In this order: TESSIX_COLOURS; NO_COLOR or a terminal without colours; 24-bit colours where
// the terminal says it has them (terminfo RGB or Tc, or COLORTERM, which GNU screen cannot pass
// on); the PC's colours in the palette where terminfo can set it and give it back (ccc,
// initc, oc); the nearest of 256 colours (also for an xterm that names itself in
// XTERM_VERSION under TERM=xterm); 16; 8.
ColourChoice chooseColours(const ColourEnvironment& environment,
                           const TerminalDescription& terminal);

// "truecolor", "palette 16", "palette 8", "256", "16", "8" or "mono".
std::string colourChoiceName(const ColourChoice& choice);

// The sequences that set the palette entries of the sixteen PC colours, by their terminal
// numbers.
std::string paletteSequence(const TerminalDescription& terminal);

// Makes the terminal's colour strings fit the depth chosen: where the entry has fewer colours
// than the choice (a forced choice, or xterm under TERM=xterm), the standard colour sequences
// take their place.
void fitColourCodes(TerminalCodes& codes, const TerminalDescription& terminal, ColourDepth depth);

}  // namespace tessix
