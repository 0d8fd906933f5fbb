#include "platform/KeyDecoder.h"

#include <array>
#include <vector>

#include "platform/Cp437.h"

namespace tessix {

namespace {

constexpr char esc = '\x1b';

std::string extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The scan codes a PC keyboard gives for one key alone and with Shift, Ctrl or Alt.
struct Codes {
    int plain, shift, ctrl, alt;
};

constexpr Codes home{71, 71, 119, 151};
constexpr Codes up{72, 72, 141, 152};
constexpr Codes pgUp{73, 73, 132, 153};
constexpr Codes left{75, 75, 115, 155};
constexpr Codes right{77, 77, 116, 157};
constexpr Codes end{79, 79, 117, 159};
constexpr Codes down{80, 80, 145, 160};
constexpr Codes pgDn{81, 81, 118, 161};
constexpr Codes ins{82, 82, 146, 162};
constexpr Codes del{83, 83, 147, 163};
constexpr Codes backTab{15, 15, 148, 165};

constexpr Codes f(int n) {
    if (n == 11) return {133, 135, 137, 139};
    if (n == 12) return {134, 136, 138, 140};
    return {58 + n, 83 + n, 93 + n, 103 + n};
}

enum Modifier { shiftKey = 1, altKey = 2, ctrlKey = 4 };

// One escape sequence, written without its leading Esc and in a normal form: "[" and the key
// number for the "~" family ("[3~"), otherwise the introducer and the final byte ("[A", "OP").
// Modifiers travel separately. A sequence either names a key or gives a text outright.
struct Sequence {
    std::string_view form;
    Codes codes;
    int modifiers = 0;
    std::string_view text = {};
};

constexpr Codes noCodes{0, 0, 0, 0};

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

const Sequence* findSequence(std::string_view form) {
    for (const Sequence& sequence : sequences) {
        if (sequence.form == form) return &sequence;
    }
    return nullptr;
}

KeyEvent keyFor(const Sequence& sequence, int modifiers) {
    if (!sequence.text.empty()) return {std::string(sequence.text)};
    const Codes& codes = sequence.codes;
    modifiers |= sequence.modifiers;
    const bool ctrl = (modifiers & ctrlKey) != 0;
    const bool alt = (modifiers & altKey) != 0;
    if (codes.plain == del.plain && ctrl && alt) return {extended(del.alt), Trap::ctrlAltDel};
    if (codes.plain == end.plain && ctrl && !alt) return {extended(end.ctrl), Trap::ctrlEnd};
    if (alt) return {extended(codes.alt)};
    if (ctrl) return {extended(codes.ctrl)};
    if (modifiers & shiftKey) return {extended(codes.shift)};
    return {extended(codes.plain)};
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
bool isFinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}

// The result of decoding one piece of input: how many bytes it used and the key it gave, if
// any; or the news that the piece is unfinished.
struct Piece {
    std::size_t length = 0;
    std::optional<KeyEvent> key;
    bool unfinished = false;
};

Piece unfinished() {
    return {0, std::nullopt, true};
}
Piece swallowed(std::size_t length) {
    return {length, std::nullopt, false};
}
Piece key(std::size_t length, KeyEvent event) {
    return {length, std::move(event), false};
}
Piece key(std::size_t length, std::string text) {
    return key(length, KeyEvent{std::move(text)});
}

// A UTF-8 character from `at`: typed letters that code page 437 has come through as that byte,
// anything else is dropped whole.
Piece decodeUtf8(std::string_view bytes, std::size_t at, bool settle) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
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
        return swallowed(1);
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= bytes.size()) return settle ? swallowed(k) : unfinished();
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return swallowed(k);
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (auto byte = cp437FromCodePoint(codePoint)) {
        return key(length, std::string(1, static_cast<char>(*byte)));
    }
    return swallowed(length);
}

// A CSI ("Esc [") or SS3 ("Esc O") sequence from the Esc at `at`. Known ones give their key;
// unknown ones are used up whole (CSI up to its final byte, SS3 with its one final byte) so that
// nothing of them comes out as typed characters.
Piece decodeSequence(std::string_view bytes, std::size_t at, bool settle, int extraModifiers) {
    const char introducer = bytes[at + 1];
    std::size_t next = at + 2;
    if (next >= bytes.size()) return settle ? swallowed(bytes.size() - at) : unfinished();

    std::string form(1, introducer);
    if (introducer == '[' && bytes[next] == '[') {
        // The Linux console's "Esc [ [ A".
        if (next + 1 >= bytes.size()) return settle ? swallowed(bytes.size() - at) : unfinished();
        form += '[';
        form += bytes[next + 1];
        next += 2;
    } else {
        const std::size_t parameterStart = next;
        while (next < bytes.size() && bytes[next] >= 0x30 && bytes[next] <= 0x3F) ++next;
        const std::size_t parameterEnd = next;
        // rxvt ends its shifted keys with "$", which CSI otherwise takes as an intermediate.
        const bool rxvtShift = introducer == '[' && next < bytes.size() && bytes[next] == '$';
        bool intermediates = false;
        if (!rxvtShift) {
            while (introducer == '[' && next < bytes.size() && bytes[next] >= 0x20 &&
                   bytes[next] <= 0x2F) {
                ++next;
                intermediates = true;
            }
        }
        if (next >= bytes.size()) return settle ? swallowed(bytes.size() - at) : unfinished();
        const char finalByte = bytes[next];
        if (!rxvtShift && !isFinalByte(finalByte)) return swallowed(next - at);
        ++next;
        if (intermediates) return swallowed(next - at);
        const auto parameters =
            parseParameters(bytes.substr(parameterStart, parameterEnd - parameterStart));
        if (!parameters) return swallowed(next - at);

        int modifiers = extraModifiers;
        const std::vector<int>& numbers = *parameters;
        const bool tildeFamily = introducer == '[' && (finalByte == '~' || finalByte == '^' ||
                                                       finalByte == '$' || finalByte == '@');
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
    const Sequence* sequence = findSequence(form);
    if (!sequence) return swallowed(next - at);
    return key(next - at, keyFor(*sequence, extraModifiers));
}

// Esc followed by something: a sequence, Alt with a key, or a lone Esc.
Piece decodeEscape(std::string_view bytes, std::size_t at, bool settle) {
    const std::size_t size = bytes.size();
    if (at + 1 >= size) return settle ? key(1, "\x1b") : unfinished();
    const char c = bytes[at + 1];
    if (c == 'O' && at + 2 >= size && settle) return key(2, extended(letterScanCodes['o' - 'a']));
    if (c == '[' || c == 'O') return decodeSequence(bytes, at, settle, 0);
    if (c == esc) {
        // Some terminals send Alt with a cursor or function key as Esc before its sequence.
        if (at + 2 >= size) return settle ? key(1, "\x1b") : unfinished();
        const char introducer = bytes[at + 2];
        if (introducer != '[' && introducer != 'O') return key(1, "\x1b");
        if (at + 3 >= size) return settle ? key(1, "\x1b") : unfinished();
        Piece inner = decodeSequence(bytes, at + 1, settle, altKey);
        if (inner.unfinished) return inner;
        inner.length += 1;
        return inner;
    }
    if (isLetter(c)) {
        const char lower = c >= 'a' ? c : static_cast<char>(c - 'A' + 'a');
        return key(2, extended(letterScanCodes[lower - 'a']));
    }
    if (c >= '1' && c <= '9') return key(2, extended(120 + (c - '1')));
    if (c == '0') return key(2, extended(129));
    if (c == '-') return key(2, extended(130));
    if (c == '=') return key(2, extended(131));
    if (c == 0x7F || c == '\b') return key(2, extended(14));
    if (c >= 0x20 && c < 0x7F) return swallowed(2);
    if (static_cast<unsigned char>(c) >= 0x80) {
        Piece character = decodeUtf8(bytes, at + 1, settle);
        if (character.unfinished) return character;
        return swallowed(character.length + 1);
    }
    return key(1, "\x1b");
}

Piece decodePiece(std::string_view bytes, std::size_t at, bool settle) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1B) return decodeEscape(bytes, at, settle);
    if (byte >= 0x80) return decodeUtf8(bytes, at, settle);
    switch (byte) {
        case '\r':
        case '\n':
            return key(1, "\r");
        case 0x7F:
        case '\b':
            return key(1, "\b");
        case 0:
            // Ctrl+2 (Ctrl+@) on the PC.
            return key(1, extended(3));
        default:
            return key(1, std::string(1, static_cast<char>(byte)));
    }
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, MonoTime now) {
    settleIfDue(now);
    const std::size_t before = waiting_.size();
    waiting_.append(bytes);
    const std::size_t used = decode(false);
    // Unfinished input waits from the moment its first byte came.
    if (used >= before) waitingSince_ = now;
}

std::optional<KeyEvent> KeyDecoder::take(MonoTime now) {
    settleIfDue(now);
    if (keys_.empty()) return std::nullopt;
    KeyEvent event = std::move(keys_.front());
    keys_.pop_front();
    return event;
}

std::optional<MonoTime> KeyDecoder::deadline() const {
    if (waiting_.empty()) return std::nullopt;
    return waitingSince_ + waitingTimeout();
}

double KeyDecoder::waitingTimeout() const {
    // Up to its introducer, a sequence cannot be told from Esc (or Alt+[, Alt+O) typed by hand.
    std::string_view rest = waiting_;
    if (rest.size() >= 2 && rest[0] == esc && rest[1] == esc) rest.remove_prefix(1);
    const bool escapePrefix = rest.size() <= 2 && rest[0] == esc &&
                              (rest.size() == 1 || rest[1] == '[' || rest[1] == 'O');
    return escapePrefix ? pendingTimeout : unfinishedTimeout;
}

void KeyDecoder::settleIfDue(MonoTime now) {
    if (!waiting_.empty() && now >= waitingSince_ + waitingTimeout()) decode(true);
}

std::size_t KeyDecoder::decode(bool settle) {
    std::size_t at = 0;
    while (at < waiting_.size()) {
        Piece piece = decodePiece(waiting_, at, settle);
        if (piece.unfinished) break;
        if (piece.key) keys_.push_back(std::move(*piece.key));
        at += piece.length;
    }
    waiting_.erase(0, at);
    return at;
}

}  // namespace tessix
