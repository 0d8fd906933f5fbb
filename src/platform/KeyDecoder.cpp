#include "platform/KeyDecoder.h"

#include <array>
#include <vector>

#include "platform/Cp437.h"

namespace tessix {

namespace {

constexpr char esc = '\x1b';
constexpr unsigned char bel = 0x07;
constexpr unsigned char cancel = 0x18;
constexpr unsigned char substitute = 0x1A;
constexpr unsigned char stringTerminator = 0x9C;

std::string extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

// A named key with the scan codes a PC keyboard gives for it alone and with Shift, Ctrl or Alt:
// they tell which modifiers the PC sets apart for the key.
struct Codes {
    NamedKey key;
    int plain, shift, ctrl, alt;
};

constexpr Codes home{NamedKey::home, 71, 71, 119, 151};
constexpr Codes up{NamedKey::up, 72, 72, 141, 152};
constexpr Codes pgUp{NamedKey::pageUp, 73, 73, 132, 153};
constexpr Codes left{NamedKey::left, 75, 75, 115, 155};
constexpr Codes right{NamedKey::right, 77, 77, 116, 157};
constexpr Codes end{NamedKey::end, 79, 79, 117, 159};
constexpr Codes down{NamedKey::down, 80, 80, 145, 160};
constexpr Codes pgDn{NamedKey::pageDown, 81, 81, 118, 161};
constexpr Codes ins{NamedKey::insert, 82, 82, 146, 162};
constexpr Codes del{NamedKey::del, 83, 83, 147, 163};
constexpr Codes backTab{NamedKey::backTab, 15, 15, 148, 165};

constexpr Codes f(int n) {
    if (n == 11) return {NamedKey::f11, 133, 135, 137, 139};
    if (n == 12) return {NamedKey::f12, 134, 136, 138, 140};
    return {functionKey(n), 58 + n, 83 + n, 93 + n, 103 + n};
}

constexpr int shiftKey = modifier::shift;
constexpr int altKey = modifier::alt;
constexpr int ctrlKey = modifier::ctrl;

// One escape sequence, written without its leading Esc and in a normal form: "[" and the key
// number for the "~" family ("[3~"), otherwise the introducer and the final byte ("[A", "OP").
// Modifiers travel separately. A sequence either names a key or gives a text outright.
struct Sequence {
    std::string_view form;
    Codes codes;
    int modifiers = 0;
    std::string_view text = {};
};

constexpr Codes noCodes{NamedKey::up, 0, 0, 0, 0};

// clang-format off
constexpr Sequence sequences[] = {
    // xterm, tmux, screen: cursor keys and Home/End in normal and application mode, F1..F4.
    {"[A", up}, {"[B", down}, {"[C", right}, {"[D", left}, {"[H", home}, {"[F", end},
    {"OA", up}, {"OB", down}, {"OC", right}, {"OD", left}, {"OH", home}, {"OF", end},
    {"OP", f(1)}, {"OQ", f(2)}, {"OR", f(3)}, {"OS", f(4)},
    {"[P", f(1)}, {"[Q", f(2)}, {"[R", f(3)}, {"[S", f(4)},
    {"[Z", backTab, shiftKey},
    // The VT220 family, shared by xterm, tmux, screen, rxvt and the Linux console.
    {"[1~", home}, {"[2~", ins}, {"[3~", del}, {"[4~", end}, {"[5~", pgUp}, {"[6~", pgDn},
    {"[7~", home}, {"[8~", end},
    {"[11~", f(1)}, {"[12~", f(2)}, {"[13~", f(3)}, {"[14~", f(4)}, {"[15~", f(5)},
    {"[17~", f(6)}, {"[18~", f(7)}, {"[19~", f(8)}, {"[20~", f(9)}, {"[21~", f(10)},
    {"[23~", f(11)}, {"[24~", f(12)},
    // The Linux console's F1..F5.
    {"[[A", f(1)}, {"[[B", f(2)}, {"[[C", f(3)}, {"[[D", f(4)}, {"[[E", f(5)},
    // rxvt: shifted and controlled cursor keys.
    {"[a", up, shiftKey}, {"[b", down, shiftKey}, {"[c", right, shiftKey}, {"[d", left, shiftKey},
    {"Oa", up, ctrlKey}, {"Ob", down, ctrlKey}, {"Oc", right, ctrlKey}, {"Od", left, ctrlKey},
    // The numeric keypad in application mode.
    {"OM", noCodes, 0, "\r"}, {"Oj", noCodes, 0, "*"}, {"Ok", noCodes, 0, "+"},
    {"Ol", noCodes, 0, ","}, {"Om", noCodes, 0, "-"}, {"On", noCodes, 0, "."},
    {"Oo", noCodes, 0, "/"}, {"OX", noCodes, 0, "="},
    {"Op", noCodes, 0, "0"}, {"Oq", noCodes, 0, "1"}, {"Or", noCodes, 0, "2"},
    {"Os", noCodes, 0, "3"}, {"Ot", noCodes, 0, "4"}, {"Ou", noCodes, 0, "5"},
    {"Ov", noCodes, 0, "6"}, {"Ow", noCodes, 0, "7"}, {"Ox", noCodes, 0, "8"},
    {"Oy", noCodes, 0, "9"},
};

// Alt+letter gives the letter key's scan code, a..z.
constexpr std::array<int, 26> letterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};
// clang-format on

Codes codesOf(NamedKey key) {
    switch (key) {
        case NamedKey::up:
            return up;
        case NamedKey::down:
            return down;
        case NamedKey::left:
            return left;
        case NamedKey::right:
            return right;
        case NamedKey::home:
            return home;
        case NamedKey::end:
            return end;
        case NamedKey::pageUp:
            return pgUp;
        case NamedKey::pageDown:
            return pgDn;
        case NamedKey::insert:
            return ins;
        case NamedKey::del:
            return del;
        case NamedKey::backTab:
            return backTab;
        default:
            return f(static_cast<int>(key) - static_cast<int>(NamedKey::f1) + 1);
    }
}

const Sequence* findSequence(std::string_view form) {
    for (const Sequence& sequence : sequences) {
        if (sequence.form == form) return &sequence;
    }
    return nullptr;
}

// The key with the modifiers a PC keyboard tells apart for it: Alt before Ctrl before Shift, and
// Shift only where it changes the scan code. Ctrl+Alt+Del keeps both, as its trap needs.
KeyPress keyFor(const Codes& codes, int modifiers) {
    const bool ctrl = (modifiers & ctrlKey) != 0;
    const bool alt = (modifiers & altKey) != 0;
    if (codes.key == NamedKey::del && ctrl && alt) return namedKey(codes.key, ctrlKey | altKey);
    if (alt) return namedKey(codes.key, altKey);
    if (ctrl) return namedKey(codes.key, ctrlKey);
    if ((modifiers & shiftKey) && codes.shift != codes.plain) return namedKey(codes.key, shiftKey);
    return namedKey(codes.key);
}

KeyPress keyFor(const Sequence& sequence, int modifiers) {
    if (!sequence.text.empty()) return characterKey(static_cast<std::uint8_t>(sequence.text[0]));
    return keyFor(sequence.codes, modifiers | sequence.modifiers);
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
int modifiersFromParameter(int parameter) {
    if (parameter < 2) return 0;
    const int bits = parameter - 1;
    int modifiers = bits & (shiftKey | altKey | ctrlKey);
    if (bits & 8) modifiers |= altKey;
    return modifiers;
}

// The numbers of a parameter string such as "1;5" (empty fields count as absent); nothing
// when it holds anything else, such as the private markers of replies to queries.
std::optional<std::vector<int>> parseParameters(std::string_view text) {
    std::vector<int> numbers;
    int value = 0;
    bool inSubParameter = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (!inSubParameter && value < 10000) value = value * 10 + (c - '0');
        } else if (c == ';') {
            numbers.push_back(value);
            value = 0;
            inSubParameter = false;
        } else if (c == ':') {
            inSubParameter = true;
        } else {
            return std::nullopt;
        }
    }
    if (!text.empty()) numbers.push_back(value);
    return numbers;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return !text.empty();
}
bool isFinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}
// The second byte of Esc ] (OSC), Esc P (DCS), Esc _ (APC), Esc ^ (PM) and Esc X (SOS).
bool isStringIntroducer(char c) {
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}
unsigned char byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The result of decoding one piece of input: how many bytes it used and the key it gave, if
// any, or what it starts to skip; or the news that the piece is unfinished.
struct Piece {
    std::size_t length = 0;
    std::optional<InputEvent> key;
    bool unfinished = false;
    KeyDecoder::Skip skip = KeyDecoder::Skip::nothing;
};

Piece unfinished() {
    return {0, std::nullopt, true};
}
Piece swallowed(std::size_t length) {
    return {length, std::nullopt, false};
}
Piece key(std::size_t length, InputEvent event) {
    return {length, event, false};
}
Piece character(std::size_t length, unsigned char c) {
    return key(length, characterKey(c));
}
Piece skipping(std::size_t length, KeyDecoder::Skip what) {
    return {length, std::nullopt, false, what};
}

// Alt (an Esc before it, or the Meta bit) with a character of the ASCII range.
Piece altWith(std::size_t length, char c) {
    if (isLetter(c)) {
        const char lower = c >= 'a' ? c : static_cast<char>(c - 'A' + 'a');
        return key(length, characterKey(static_cast<std::uint8_t>(lower), altKey));
    }
    if ((c >= '0' && c <= '9') || c == '-' || c == '=') {
        return key(length, characterKey(static_cast<std::uint8_t>(c), altKey));
    }
    if (c == 0x7F || c == '\b') return key(length, characterKey('\b', altKey));
    return swallowed(length);
}

// The press a mouse report's button code tells of, if it is one: the first three buttons pressed,
// with any modifier; motion, the wheel, further buttons and releases (button 3 in an X10 report)
// give none.
std::optional<MousePress> mousePress(int code, int row, int column) {
    constexpr int motion = 32;
    constexpr int wheelOrMore = 64 | 128;
    if (code < 0 || (code & (motion | wheelOrMore)) != 0 || row < 1 || column < 1) return {};
    const int button = code & 3;
    if (button == 3) return {};
    return MousePress{row, column, button + 1};
}

struct Context {
    bool settle;
    int extraModifiers;
};

// A CSI or SS3 sequence whose introducer (Esc [, Esc O, or the 8-bit 0x9B, 0x8F) starts at
// `at` and ends before `next`. Known ones give their key; unknown ones are used up whole (CSI
// with its parameters and intermediate bytes up to its final byte, SS3 with its final byte, an
// X10 mouse report with its three bytes) so that nothing of them comes out as typed keys.
Piece decodeControlSequence(std::string_view bytes, std::size_t at, std::size_t next, bool csi,
                            Context context) {
    const std::size_t size = bytes.size();
    auto incomplete = [&] { return context.settle ? swallowed(size - at) : unfinished(); };
    if (next >= size) return incomplete();
    int modifiers = context.extraModifiers;
    std::string form(1, csi ? '[' : 'O');
    if (csi && bytes[next] == '[') {
        // The Linux console's "Esc [ [ A".
        if (next + 1 >= size) return incomplete();
        if (!isFinalByte(bytes[next + 1])) return swallowed(next + 1 - at);
        form += '[';
        form += bytes[next + 1];
        const Sequence* sequence = findSequence(form);
        if (!sequence) return swallowed(next + 2 - at);
        return key(next + 2 - at, keyFor(*sequence, modifiers));
    }

    const std::size_t parameterStart = next;
    while (next < size && bytes[next] >= 0x30 && bytes[next] <= 0x3F) ++next;
    const std::string_view parameterText = bytes.substr(parameterStart, next - parameterStart);
    if (next >= size) return incomplete();
    char finalByte = bytes[next];
    // rxvt ends its shifted keys with "$" after one number; anywhere else "$" is an
    // intermediate byte, as in "Esc [ 1 ; 2 $ y".
    const bool rxvtShift = csi && finalByte == '$' && isDigits(parameterText);
    if (!rxvtShift) {
        bool intermediates = false;
        while (csi && next < size && bytes[next] >= 0x20 && bytes[next] <= 0x2F) {
            ++next;
            intermediates = true;
        }
        if (next >= size) return incomplete();
        finalByte = bytes[next];
        // A control character breaks the sequence off; it counts on its own.
        if (!isFinalByte(finalByte)) return swallowed(next - at);
        if (intermediates) return swallowed(next + 1 - at);
    }
    ++next;
    if (csi && finalByte == 'M' && parameterText.empty()) {
        // An X10 mouse report: button, column and row follow as one byte each, 32 added.
        if (next + 3 > size) return incomplete();
        const Piece report = swallowed(next + 3 - at);
        const auto value = [&](std::size_t k) {
            return static_cast<int>(byteAt(bytes, next + k)) - 32;
        };
        if (auto press = mousePress(value(0), value(2), value(1))) {
            return key(report.length, *press);
        }
        return report;
    }
    if (csi && (finalByte == 'M' || finalByte == 'm') && parameterText.starts_with('<')) {
        // An SGR (1006) mouse report: button, column and row, ending in M for a press and m
        // for a release.
        const auto numbers = parseParameters(parameterText.substr(1));
        if (finalByte == 'M' && numbers && numbers->size() == 3) {
            if (auto press = mousePress((*numbers)[0], (*numbers)[2], (*numbers)[1])) {
                return key(next - at, *press);
            }
        }
        return swallowed(next - at);
    }
    const auto parameters = parseParameters(parameterText);
    if (!parameters) return swallowed(next - at);

    const std::vector<int>& numbers = *parameters;
    const bool tildeFamily =
        csi && (finalByte == '~' || finalByte == '^' || finalByte == '$' || finalByte == '@');
    if (tildeFamily) {
        if (numbers.empty()) return swallowed(next - at);
        form += std::to_string(numbers[0]);
        form += '~';
        if (finalByte == '^') modifiers |= ctrlKey;
        if (finalByte == '$') modifiers |= shiftKey;
        if (finalByte == '@') modifiers |= ctrlKey | shiftKey;
        if (numbers.size() >= 2) modifiers |= modifiersFromParameter(numbers[1]);
    } else {
        form += finalByte;
        // "Esc [ 1 ; 5 A" and the older "Esc O 5 P".
        if (numbers.size() >= 2) {
            modifiers |= modifiersFromParameter(numbers[1]);
        } else if (numbers.size() == 1) {
            modifiers |= modifiersFromParameter(numbers[0]);
        }
    }
    const Sequence* sequence = findSequence(form);
    if (!sequence) return swallowed(next - at);
    return key(next - at, keyFor(*sequence, modifiers));
}

// An 8-bit control character (0x80..0x9F, sent as one byte or as a UTF-8 pair of `length`
// bytes): the introducers of sequences and strings as their Esc forms are; the rest alone.
Piece decodeC1(std::string_view bytes, std::size_t at, std::size_t length, unsigned char control,
               Context context) {
    switch (control) {
        case 0x9B:
            return decodeControlSequence(bytes, at, at + length, true, context);
        case 0x8F:
            return decodeControlSequence(bytes, at, at + length, false, context);
        case 0x90:  // DCS
        case 0x98:  // SOS
        case 0x9D:  // OSC
        case 0x9E:  // PM
        case 0x9F:  // APC
            return skipping(length, KeyDecoder::Skip::string8Bit);
        default:
            return swallowed(length);
    }
}

// A byte from 0xA0 up: a UTF-8 character (typed letters that code page 437 has come through as
// that byte, anything else is dropped whole), or a key with the Meta bit, where the byte cannot
// begin or continue a character: 0xF8 is Alt+X from a terminal that sends Meta so.
Piece decodeHighByte(std::string_view bytes, std::size_t at, Context context) {
    const unsigned char lead = byteAt(bytes, at);
    const auto meta = [&] { return altWith(1, static_cast<char>(lead & 0x7F)); };
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return meta();
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= bytes.size()) {
            if (!context.settle) return unfinished();
            return k == 1 ? meta() : swallowed(k);
        }
        const unsigned char next = byteAt(bytes, at + k);
        if ((next & 0xC0) != 0x80) return k == 1 ? meta() : swallowed(k);
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint >= 0x80 && codePoint <= 0x9F) {
        return decodeC1(bytes, at, length, static_cast<unsigned char>(codePoint), context);
    }
    if (auto byte = cp437FromCodePoint(codePoint)) {
        return character(length, *byte);
    }
    return swallowed(length);
}

// Esc followed by something: a sequence, a control string, Alt with a key, or a lone Esc.
Piece decodeEscape(std::string_view bytes, std::size_t at, Context context) {
    const std::size_t size = bytes.size();
    if (at + 1 >= size) return context.settle ? character(1, esc) : unfinished();
    const char c = bytes[at + 1];
    if (c == 'O' && at + 2 >= size && context.settle) return altWith(2, 'o');
    if (c == '[' || c == 'O') return decodeControlSequence(bytes, at, at + 2, c == '[', context);
    if (isStringIntroducer(c)) {
        // Typed, Alt with that key comes alone; a string has more behind its introducer.
        if (at + 2 < size) return skipping(2, KeyDecoder::Skip::string);
        return context.settle ? altWith(2, c) : unfinished();
    }
    if (c == esc) {
        // Some terminals send Alt with a cursor or function key as Esc before its sequence.
        if (at + 2 >= size) return context.settle ? character(1, esc) : unfinished();
        const char introducer = bytes[at + 2];
        if (introducer != '[' && introducer != 'O') return character(1, esc);
        if (at + 3 >= size) return context.settle ? character(1, esc) : unfinished();
        Piece inner = decodeControlSequence(bytes, at + 1, at + 3, introducer == '[',
                                            {context.settle, altKey});
        if (inner.unfinished) return inner;
        inner.length += 1;
        return inner;
    }
    const unsigned char second = byteAt(bytes, at + 1);
    if ((second >= 0x20 && second <= 0x7F) || c == '\b') return altWith(2, c);
    if (second >= 0xA0) {
        // Alt with a character beyond ASCII names no key.
        Piece character = decodeHighByte(bytes, at + 1, context);
        if (character.unfinished) return character;
        return swallowed(character.length + 1);
    }
    return character(1, esc);
}

Piece decodeOther(std::string_view bytes, std::size_t at, Context context) {
    const unsigned char byte = byteAt(bytes, at);
    if (byte == 0x1B) return decodeEscape(bytes, at, context);
    if (byte >= 0x80 && byte <= 0x9F) return decodeC1(bytes, at, 1, byte, context);
    if (byte >= 0xA0) return decodeHighByte(bytes, at, context);
    switch (byte) {
        case '\r':
        case '\n':
            return character(1, '\r');
        case 0x7F:
        case '\b':
            return character(1, '\b');
        case 0:
            // Ctrl+2 (Ctrl+@) on the PC.
            return key(1, characterKey('2', ctrlKey));
        default:
            return character(1, byte);
    }
}

bool beginsSequence(unsigned char byte) {
    return byte == 0x1B || (byte >= 0x80 && byte <= 0x9F);
}

}  // namespace

KeyPress keyOf(NamedKey key, int modifiers) {
    return keyFor(codesOf(key), modifiers);
}

std::string pcKeyText(const KeyPress& press) {
    const int modifiers = press.modifiers;
    if (press.named) {
        const Codes codes = codesOf(press.key);
        if (modifiers & altKey) return extended(codes.alt);
        if (modifiers & ctrlKey) return extended(codes.ctrl);
        if (modifiers & shiftKey) return extended(codes.shift);
        return extended(codes.plain);
    }
    const char c = static_cast<char>(press.character);
    if (modifiers & altKey) {
        if (isLetter(c)) return extended(letterScanCodes[c - 'a']);
        if (c >= '1' && c <= '9') return extended(120 + (c - '1'));
        if (c == '0') return extended(129);
        if (c == '-') return extended(130);
        if (c == '=') return extended(131);
        return extended(14);  // Alt+Backspace
    }
    if (modifiers & ctrlKey) return extended(3);  // Ctrl+2
    return std::string(1, c);
}

void KeyDecoder::learn(std::string_view bytes, NamedKey key, int modifiers) {
    if (bytes.size() < 2 || !beginsSequence(static_cast<unsigned char>(bytes[0]))) return;
    for (Learned& known : learned_) {
        if (known.bytes == bytes) return;  // the first meaning taught stays
    }
    learned_.push_back({std::string(bytes), keyOf(key, modifiers)});
}

void KeyDecoder::feed(std::string_view bytes, MonoTime now) {
    settleIfDue(now);
    const std::size_t before = waiting_.size();
    waiting_.append(bytes);
    const std::size_t used = decode(false, now);
    // Unfinished input waits from the moment its first byte came.
    if (used >= before) waitingSince_ = now;
}

std::optional<InputEvent> KeyDecoder::take(MonoTime now) {
    settleIfDue(now);
    if (keys_.empty()) return std::nullopt;
    InputEvent event = keys_.front();
    keys_.pop_front();
    return event;
}

std::optional<MonoTime> KeyDecoder::deadline() const {
    std::optional<MonoTime> when;
    if (skipping_ != Skip::nothing) when = skippingSince_ + unfinishedTimeout;
    if (!waiting_.empty()) {
        const MonoTime waiting = waitingSince_ + waitingTimeout();
        if (!when || waiting < *when) when = waiting;
    }
    return when;
}

double KeyDecoder::waitingTimeout() const {
    // Up to its introducer, a sequence cannot be told from Esc (or Alt+[, Alt+O, ...) typed by
    // hand, nor the first byte of a character from a key with the Meta bit.
    std::string_view rest = waiting_;
    if (rest.size() >= 2 && rest[0] == esc && rest[1] == esc) rest.remove_prefix(1);
    const auto first = static_cast<unsigned char>(rest[0]);
    const bool escapePrefix = rest.size() <= 2 && first == 0x1B;
    const bool characterStart = rest.size() == 1 && first >= 0xC2 && first <= 0xF4;
    return escapePrefix || characterStart ? escapeWait_ : unfinishedTimeout;
}

void KeyDecoder::settleIfDue(MonoTime now) {
    if (skipping_ != Skip::nothing && now >= skippingSince_ + unfinishedTimeout) {
        skipping_ = Skip::nothing;
    }
    if (!waiting_.empty() && now >= waitingSince_ + waitingTimeout()) decode(true, now);
}

std::size_t KeyDecoder::skip(std::size_t at, bool settle, bool& unfinished) {
    const std::size_t size = waiting_.size();
    if (skipping_ == Skip::control) {
        // The rest of an overlong sequence: parameters and intermediates up to the final byte.
        while (at < size) {
            const auto byte = static_cast<unsigned char>(waiting_[at]);
            if (byte < 0x20 || byte > 0x7E) break;
            ++at;
            if (byte >= 0x40) break;
        }
        if (at < size) skipping_ = Skip::nothing;
        return at;
    }
    // A control string ends with BEL or ST (Esc \, or 0x9C after an 8-bit introducer); CAN
    // and SUB cut it short, and so does an Esc that begins something else.
    while (at < size) {
        const auto byte = static_cast<unsigned char>(waiting_[at]);
        if (byte == 0x1B) {
            if (at + 1 >= size) {
                if (settle) {
                    skipping_ = Skip::nothing;
                    return size;
                }
                unfinished = true;
                return at;
            }
            skipping_ = Skip::nothing;
            return waiting_[at + 1] == '\\' ? at + 2 : at;
        }
        ++at;
        if (byte == bel || byte == cancel || byte == substitute ||
            (byte == stringTerminator && skipping_ == Skip::string8Bit)) {
            skipping_ = Skip::nothing;
            return at;
        }
    }
    return at;
}

std::size_t KeyDecoder::decode(bool settle, MonoTime now) {
    const Context context{settle, 0};
    std::size_t at = 0;
    while (at < waiting_.size()) {
        if (skipping_ != Skip::nothing) {
            bool unfinished = false;
            at = skip(at, settle, unfinished);
            if (unfinished) break;
            continue;
        }
        const std::string_view rest = std::string_view(waiting_).substr(at);
        Piece piece;
        if (beginsSequence(static_cast<unsigned char>(rest[0])) && !learned_.empty()) {
            // The terminal's own key sequences first: the longest that matches, or a wait while
            // the input could still become one.
            const Learned* match = nullptr;
            bool longer = false;
            for (const Learned& known : learned_) {
                if (rest.starts_with(known.bytes)) {
                    if (!match || known.bytes.size() > match->bytes.size()) match = &known;
                } else if (!settle && std::string_view(known.bytes).starts_with(rest)) {
                    longer = true;
                }
            }
            if (longer) {
                piece = unfinished();
            } else if (match) {
                piece = key(match->bytes.size(), match->key);
            } else {
                piece = decodeOther(waiting_, at, context);
            }
        } else {
            piece = decodeOther(waiting_, at, context);
        }
        if (piece.unfinished) {
            if (waiting_.size() - at > maxWaiting) {
                // Nothing this long names a key: drop it and what follows of it.
                skipping_ = Skip::control;
                skippingSince_ = now;
                at = waiting_.size();
            }
            break;
        }
        // Beyond the bound, events are dropped as they come: a burst of pasted keys cannot
        // hold the game up.
        if (piece.key && keys_.size() < maxEvents) keys_.push_back(*piece.key);
        at += piece.length;
        if (piece.skip != Skip::nothing) {
            skipping_ = piece.skip;
            skippingSince_ = now;
        }
    }
    waiting_.erase(0, at);
    return at;
}

}  // namespace tessix
