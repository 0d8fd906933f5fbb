// The terminal's description from the terminfo database: the strings the screen writer draws
// with, what the terminal needs to be taken over and given back, its colours and the
// sequences its keys send. This is the only part of the program that reads terminfo.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Colours.h"
#include "platform/KeyDecoder.h"
#include "platform/terminal/ScreenWriter.h"

namespace tessix {

struct KeySequence {
    std::string bytes;
    NamedKey key;
    int modifiers = 0;
};

struct TerminalDescription {
    std::string name;
    TerminalCodes codes;
    std::string enterScreen, exitScreen;  // smcup rmcup: the second screen
    std::string hideCursor, showCursor;   // civis cnorm
    std::string keypadOn, keypadOff;      // smkx rmkx: the keys send what `keys` says
    std::string audibleBell;              // bel
    bool reportsMouse = false;            // kmous: the terminal reports mouse buttons
    std::string originalColours;          // op
    std::string originalPalette;          // oc
    std::string setPaletteEntry;          // initc: number, then red, green, blue of 0..1000
    int colours = 0;                      // colors
    bool directColour = false;            // RGB or Tc: 24-bit colours are understood
    bool canChangePalette = false;        // ccc
    VideoSupport video;
    std::vector<KeySequence> keys;
};

// Reads the description of terminal type `name` for output to `fd`. Nothing, with the reason
// in `error`, when the type is unknown or cannot place the cursor (as "dumb").
std::optional<TerminalDescription> describeTerminal(const std::string& name, int fd,
                                                    std::string& error);

// A capability string with its numeric arguments filled in.
std::string formatCapability(const std::string& code, int p1 = 0, int p2 = 0, int p3 = 0,
                             int p4 = 0, int p5 = 0, int p6 = 0, int p7 = 0, int p8 = 0,
                             int p9 = 0);

}  // namespace tessix
