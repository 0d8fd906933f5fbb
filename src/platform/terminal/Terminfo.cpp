/*
 * Loads one terminal type's terminfo entry, copies what the program needs into a
 * `TerminalDescription` and frees the entry again. The helpers `text`, `flag` and `number` take no
 * terminal argument: they read whichever entry is curses' current terminal, so `readCodes` and
 * `readKeys` work only between `setupterm` and the switch back in `describeTerminal`. A string
 * capability the entry lacks arrives as an empty string, and callers test for emptiness.
 * `formatCapability` stands apart: it fills numbers into a code copied earlier.
 */
#include "platform/terminal/Terminfo.h"

// term.h defines a macro for every capability name (columns, lines, bell, ...); it stays
// within this file.
#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cstring>

namespace tessix {

namespace {

// Terminfo strings without their padding marks ("$<5>"), which only matter to slow terminals
// that curses' output routine would pace.
std::string text(const char* name) {
    // The pointer belongs to the loaded entry, so the result is built as a copy that outlives it.
    const char* value = tigetstr(name);
    // Null means the entry lacks the capability, -1 that the name is not a string capability; both
    // become the empty string.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string result;
    for (const char* c = value; *c != '\0'; ++c) {
        if (c[0] == '$' && c[1] == '<') {
            const char* close = std::strchr(c, '>');
            if (close != nullptr) {
                // The loop's own step then moves past the '>': "\x1b[H$<5>" gives "\x1b[H". A "$<"
                // that is never closed is kept as ordinary text.
                c = close;
                continue;
            }
        }
        result += *c;
    }
    return result;
}

// `tigetflag` answers 0 for an absent flag and -1 for a name that is no flag, so only a positive
// result counts.
bool flag(const char* name) {
    return tigetflag(name) > 0;
}

// Returns negative values unchanged: -1 for an absent number, -2 for a name that is not numeric.
// Callers must allow for them.
int number(const char* name) {
    return tigetnum(name);
}

TerminalCodes readCodes() {
    TerminalCodes codes;
    codes.cursorAddress = text("cup");
    codes.cursorHome = text("home");
    codes.scrollRegion = text("csr");
    codes.rowAddress = text("vpa");
    codes.columnAddress = text("hpa");
    codes.up = text("cuu");
    codes.down = text("cud");
    codes.right = text("cuf");
    codes.left = text("cub");
    codes.up1 = text("cuu1");
    codes.down1 = text("cud1");
    codes.right1 = text("cuf1");
    codes.left1 = text("cub1");
    codes.carriageReturn = text("cr");
    codes.exitAttributes = text("sgr0");
    codes.setAttributes = text("sgr");
    codes.bold = text("bold");
    codes.blink = text("blink");
    codes.reverse = text("rev");
    codes.dim = text("dim");
    codes.underline = text("smul");
    codes.foreground = text("setaf");
    codes.background = text("setab");
    // The older pair is tried only when both newer codes are missing, so the two numberings never
    // mix. `setf` and `setb` swap red and blue (1 is blue, 4 is red), which `pcColourOrder`
    // records.
    if (codes.foreground.empty() && codes.background.empty()) {
        codes.foreground = text("setf");
        codes.background = text("setb");
        codes.pcColourOrder = !codes.foreground.empty();
    }
    codes.autoMarginsOff = text("rmam");
    codes.autoMarginsOn = text("smam");
    codes.insertCharacter = text("ich1");
    codes.insertCharacters = text("ich");
    codes.enterInsert = text("smir");
    codes.exitInsert = text("rmir");
    codes.eraseCharacters = text("ech");
    codes.eraseLine = text("el");
    codes.clearScreen = text("clear");
    codes.repeat = text("rep");
    codes.autoMargins = flag("am");
    codes.lateWrap = flag("xenl");
    codes.moveInAttributes = flag("msgr");
    codes.backColourErase = flag("bce");
    return codes;
}

// One table row: the capability to look up and the key press its string stands for.
struct KeyName {
    const char* capability;
    NamedKey key;
    int modifiers;
};

// The keys of the standard capabilities, their shifted forms, and the modified forms that
// ncurses describes with extended names (kUP5 is Ctrl+Up: the xterm modifier number).
void readKeys(std::vector<KeySequence>& keys) {
    using modifier::alt, modifier::ctrl, modifier::shift;
    const KeyName standard[] = {
        {"kcuu1", NamedKey::up, 0},          {"kcud1", NamedKey::down, 0},
        {"kcub1", NamedKey::left, 0},        {"kcuf1", NamedKey::right, 0},
        {"khome", NamedKey::home, 0},        {"kend", NamedKey::end, 0},
        {"kpp", NamedKey::pageUp, 0},        {"knp", NamedKey::pageDown, 0},
        {"kich1", NamedKey::insert, 0},      {"kdch1", NamedKey::del, 0},
        {"kcbt", NamedKey::backTab, 0},      {"kLFT", NamedKey::left, shift},
        {"kRIT", NamedKey::right, shift},    {"kHOM", NamedKey::home, shift},
        {"kEND", NamedKey::end, shift},      {"kPRV", NamedKey::pageUp, shift},
        {"kNXT", NamedKey::pageDown, shift}, {"kIC", NamedKey::insert, shift},
        {"kDC", NamedKey::del, shift},       {"kri", NamedKey::up, shift},
        {"kind", NamedKey::down, shift},     {"kUP", NamedKey::up, shift},
        {"kDN", NamedKey::down, shift},
    };
    auto add = [&](const std::string& bytes, NamedKey key, int modifiers) {
        // Absent capabilities add nothing. Duplicates are not filtered: `kri` and `kUP` can both
        // add an entry for Shift+Up.
        if (!bytes.empty()) keys.push_back({bytes, key, modifiers});
    };
    for (const KeyName& name : standard) add(text(name.capability), name.key, name.modifiers);

    const std::pair<const char*, NamedKey> extended[] = {
        {"kUP", NamedKey::up},      {"kDN", NamedKey::down},      {"kLFT", NamedKey::left},
        {"kRIT", NamedKey::right},  {"kHOM", NamedKey::home},     {"kEND", NamedKey::end},
        {"kPRV", NamedKey::pageUp}, {"kNXT", NamedKey::pageDown}, {"kIC", NamedKey::insert},
        {"kDC", NamedKey::del},
    };
    // The xterm modifier numbers: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Shift+Ctrl, 7 Ctrl+Alt.
    for (int code = 2; code <= 7; ++code) {
        // The number less one is a bit mask, with Shift 1, Alt 2 and Ctrl 4: `kUP5` gives 4, Ctrl,
        // and `kUP6` gives 5, Shift+Ctrl. The constants in `modifier` must keep these values.
        const int modifiers = code - 1;
        for (const auto& [base, key] : extended) {
            add(text((std::string(base) + std::to_string(code)).c_str()), key, modifiers);
        }
    }
    for (int n = 1; n <= 12; ++n) {
        add(text(("kf" + std::to_string(n)).c_str()),
            static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 1), 0);
    }
    // Entries with sixty-odd function keys number the modified ones in groups of twelve:
    // F13..F24 are Shift+F1..F12, then Ctrl, Ctrl+Shift, Alt. Shorter lists (the Linux
    // console's F13..F20) follow no such rule.
    if (!text("kf48").empty()) {
        const int groups[] = {shift, ctrl, ctrl | shift, alt};
        for (int group = 0; group < 4; ++group) {
            for (int n = 1; n <= 12; ++n) {
                // Group 0 with n = 1 gives `kf13`, Shift+F1; group 3 with n = 12 gives `kf60`,
                // Alt+F12.
                const std::string name = "kf" + std::to_string(12 * (group + 1) + n);
                add(text(name.c_str()),
                    static_cast<NamedKey>(static_cast<int>(NamedKey::f1) + n - 1), groups[group]);
            }
        }
    }
}

}  // namespace

std::string formatCapability(const std::string& code, int p1, int p2, int p3, int p4, int p5,
                             int p6, int p7, int p8, int p9) {
    if (code.empty()) return {};
    // `tiparm` returns a buffer that its next call may overwrite, so the result is copied at once.
    const char* result = tiparm(code.c_str(), p1, p2, p3, p4, p5, p6, p7, p8, p9);
    return result != nullptr ? std::string(result) : std::string();
}

std::optional<TerminalDescription> describeTerminal(const std::string& name, int fd,
                                                    std::string& error) {
    if (name.empty()) {
        error = "TERM is not set, so the terminal type is unknown";
        return std::nullopt;
    }
    // Kept so that both the failed and the successful load can put curses' current terminal back.
    TERMINAL* previous = cur_term;
    int status = 0;
    // Passing `status` makes a failure return here; with a null pointer `setupterm` would print a
    // message and exit the program.
    if (setupterm(name.c_str(), fd, &status) != OK) {
        set_curterm(previous);
        error = status == -1 ? "the terminal database cannot be found"
                             : "the terminal type " + name + " is unknown";
        return std::nullopt;
    }
    TerminalDescription description;
    description.name = name;
    description.codes = readCodes();
    description.enterScreen = text("smcup");
    description.exitScreen = text("rmcup");
    description.hideCursor = text("civis");
    description.showCursor = text("cnorm");
    description.keypadOn = text("smkx");
    description.keypadOff = text("rmkx");
    description.audibleBell = text("bel");
    description.reportsMouse = !text("kmous").empty();
    description.originalColours = text("op");
    description.originalPalette = text("oc");
    description.setPaletteEntry = text("initc");
    // Stored as read, so an entry without a colour count leaves a negative number here, not 0.
    description.colours = number("colors");
    // Entries declare `RGB` as a flag, a number or a string, and a lookup of the wrong kind simply
    // fails, so the three forms are tried in turn.
    description.directColour =
        flag("RGB") || flag("Tc") || number("RGB") > 0 || !text("RGB").empty();
    description.canChangePalette = flag("ccc");
    description.video.dim = !description.codes.dim.empty();
    description.video.underline = !description.codes.underline.empty();
    // `ncv` is a bit mask; an absent one reads as -1, which would have its bits all set, so it
    // becomes 0.
    description.video.noColourVideo = std::max(0, number("ncv"));
    readKeys(description.keys);
    // Read now, while the entry is still current, though it is tested only after the entry is
    // freed.
    const bool hardCopy = flag("hc");
    // `set_curterm` returns the terminal it replaces, here the entry just loaded. Lookups after
    // this line would no longer read that entry.
    TERMINAL* loaded = set_curterm(previous);
    del_curterm(loaded);
    // Tested after the release, so that a rejected type frees its entry too.
    if (description.codes.cursorAddress.empty() || hardCopy) {
        error = "the terminal type " + name + " cannot place the cursor";
        return std::nullopt;
    }
    return description;
}

}  // namespace tessix
