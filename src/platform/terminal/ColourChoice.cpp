/*
 * Picks a colour depth from the environment and the terminal's description, then prepares the
 * sequences for it. chooseColours() makes the decision; paletteSequence() serves a choice with
 * setPalette, and fitColourCodes() replaces colour strings that cannot reach the chosen depth. The
 * functions keep no state: apart from fromProcess(), which reads the environment, they work on
 * their arguments alone.
 */
#include "platform/terminal/ColourChoice.h"

#include <cstdlib>
#include <vector>

namespace tessix {

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string lower(std::string text) {
    // ASCII letters only, so the result does not depend on the locale.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool startsWith(const std::string& text, const char* prefix) {
    // Starting at position 0, rfind() can match only there and does not search the rest of the
    // text.
    return text.rfind(prefix, 0) == 0;
}

// Level 170 gives 170254 / 255 = 667, and 667 * 255 / 1000 is 170 again; rounding down to 666
// would come back as 169. The ends stay exact: 0 gives 0 and 255 gives 1000.
int thousandths(std::uint32_t level) {
    // Rounded up, so that the terminal's scaling back to 0..255 gives the level itself.
    return static_cast<int>((level * 1000 + 254) / 255);
}

}  // namespace

ColourEnvironment ColourEnvironment::fromProcess() {
    return {variable("TERM"), variable("COLORTERM"), variable("XTERM_VERSION"),
            variable("NO_COLOR"), variable("TESSIX_COLOURS")};
}

ColourChoice chooseColours(const ColourEnvironment& environment,
                           const TerminalDescription& terminal) {
    // A recognised choice wins over NO_COLOR and over what the terminal can do, which is why
    // fitColourCodes() may have to supply the codes. Any other text, the empty one included, falls
    // through to detection.
    const std::string choice = lower(environment.choice);
    if (choice == "truecolor" || choice == "truecolour" || choice == "24bit") {
        return {ColourDepth::truecolour};
    }
    if (choice == "256") return {ColourDepth::colours256};
    if (choice == "16") return {ColourDepth::colours16};
    if (choice == "8") return {ColourDepth::colours8};
    if (choice == "mono") return {ColourDepth::monochrome};

    const bool hasColours = terminal.colours >= 8 && !terminal.codes.foreground.empty();
    if (!environment.noColour.empty() || !hasColours) return {ColourDepth::monochrome};
    const std::string colourTerm = lower(environment.colourTerm);
    const bool saysDirect = colourTerm == "truecolor" || colourTerm == "24bit";
    // The prefix also covers names such as "screen-256color". It only discounts COLORTERM: a
    // terminal description with directColour still gets 24-bit colours.
    if (terminal.directColour || (saysDirect && !startsWith(environment.term, "screen"))) {
        return {ColourDepth::truecolour};
    }
    // Tested before the 256 colours, so a terminal with 256 colours and a changeable palette gets
    // colours16 with the exact PC colours. Without a way to restore the palette it is left alone.
    if (terminal.canChangePalette && !terminal.setPaletteEntry.empty() &&
        !terminal.originalPalette.empty()) {
        return {terminal.colours >= 16 ? ColourDepth::colours16 : ColourDepth::colours8, true};
    }
    if (terminal.colours >= 256 ||
        (environment.term == "xterm" && !environment.xtermVersion.empty())) {
        return {ColourDepth::colours256};
    }
    if (terminal.colours >= 16) return {ColourDepth::colours16};
    return {ColourDepth::colours8};
}

std::string colourChoiceName(const ColourChoice& choice) {
    const char* prefix = choice.setPalette ? "palette " : "";
    switch (choice.depth) {
        case ColourDepth::truecolour:
            return "truecolor";
        case ColourDepth::colours256:
            return std::string(prefix) + "256";
        case ColourDepth::colours16:
            return std::string(prefix) + "16";
        case ColourDepth::colours8:
            return std::string(prefix) + "8";
        case ColourDepth::monochrome:
            break;
    }
    return "mono";
}

std::string paletteSequence(const TerminalDescription& terminal) {
    std::vector<std::string> entries;
    for (int colour = 0; colour < 16; ++colour) {
        // Packed as 0xRRGGBB, hence the shifts by 16 and 8.
        const std::uint32_t rgb = vgaPalette[static_cast<std::size_t>(colour)];
        entries.push_back(formatCapability(terminal.setPaletteEntry, ansiColour(colour),
                                           thousandths(rgb >> 16), thousandths((rgb >> 8) & 0xFF),
                                           thousandths(rgb & 0xFF)));
    }
    // xterm's "Esc ] 4 ; number ; colour" takes any number of pairs: one sequence does.
    const std::string start = "\x1b]4;", end = "\x1b\\";
    bool xtermForm = true;
    for (const std::string& entry : entries) {
        // The size is checked first, so that the later subtraction for substr() cannot wrap below
        // zero. One entry of another form is enough to have all sixteen sent unchanged, one after
        // the other.
        xtermForm = xtermForm && entry.size() > start.size() + end.size() &&
                    entry.compare(0, start.size(), start) == 0 &&
                    entry.compare(entry.size() - end.size(), end.size(), end) == 0;
    }
    std::string bytes;
    for (const std::string& entry : entries) {
        if (!xtermForm) {
            bytes += entry;
            continue;
        }
        // The first entry brings the opening and later ones a semicolon, so "4;1;A" and "4;2;B"
        // become "4;1;A;2;B" with a single terminator after the last.
        bytes += bytes.empty() ? start : ";";
        bytes += entry.substr(start.size(), entry.size() - start.size() - end.size());
    }
    if (xtermForm) bytes += end;
    return bytes;
}

void fitColourCodes(TerminalCodes& codes, const TerminalDescription& terminal, ColourDepth depth) {
    const int needed = depth == ColourDepth::colours256  ? 256
                       : depth == ColourDepth::colours16 ? 16
                       : depth == ColourDepth::colours8  ? 8
                                                         : 0;
    // Truecolour and monochrome need nothing here, and neither does a terminal with enough colours
    // and a foreground string of its own. For instance, 8 colours with depth colours256 go on to
    // be replaced.
    if (needed == 0 || (terminal.colours >= needed && !codes.foreground.empty())) return;
    // The sequences below number colours the ANSI way, with red as 1 and blue as 4, so the other
    // order must no longer be applied.
    codes.pcColourOrder = false;
    if (needed == 256) {
        codes.foreground = "\x1b[38;5;%p1%dm";
        codes.background = "\x1b[48;5;%p1%dm";
    } else {
        // 30..37 and 90..97; 40..47 and 100..107.
        codes.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m";
        // Colour 4 takes the first branch and gives 44; colour 12 takes the second, "10" followed
        // by 12 - 8, and gives 104. The foreground gives 34 and 94 in the same way.
        codes.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m";
    }
}

}  // namespace tessix
