#include "platform/terminal/RepeatCheck.h"

#include "platform/terminal/Terminfo.h"

namespace tessix {

namespace {

// The device status report that asks for the cursor's place (ECMA-48 DSR 6), which every
// terminal that has rep answers.
constexpr std::string_view askPlace = "\x1b[6n";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

enum class Parse { report, unfinished, other };

// A cursor position report, "Esc [ row ; column R", at `at`: its end and numbers.
Parse parseReport(const std::string& bytes, std::size_t at, std::size_t& end, int& row,
                  int& column) {
    std::size_t i = at + 1;
    if (i >= bytes.size()) return Parse::unfinished;
    if (bytes[i++] != '[') return Parse::other;
    int numbers[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const std::size_t start = i;
        while (i < bytes.size() && isDigit(bytes[i]) && i - start < 5) {
            numbers[k] = numbers[k] * 10 + (bytes[i] - '0');
            ++i;
        }
        if (i >= bytes.size()) return Parse::unfinished;
        if (i == start) return Parse::other;
        if (bytes[i++] != (k == 0 ? ';' : 'R')) return Parse::other;
    }
    end = i;
    row = numbers[0];
    column = numbers[1];
    return Parse::report;
}

}  // namespace

std::optional<std::string> repeatTail(const std::string& repeat, int more) {
    if (repeat.empty()) return std::nullopt;
    const std::string a = formatCapability(repeat, 'a', more + 1);
    const std::string b = formatCapability(repeat, 'b', more + 1);
    if (a.size() < 2 || a[0] != 'a' || b.empty() || b[0] != 'b' || a.substr(1) != b.substr(1)) {
        return std::nullopt;
    }
    return a.substr(1);
}

RepeatCheck::RepeatCheck(const TerminalCodes& codes, const std::string& wideGlyph) {
    const auto tail = repeatTail(codes.repeat, testRepeats);
    if (!tail || codes.cursorAddress.empty()) return;
    // Each test starts at the row's first column, so that where the cursor stands afterwards
    // tells how many cells were written.
    const std::string place = formatCapability(codes.cursorAddress, testRow - 1, 0);
    question_ = place + wideGlyph + *tail + std::string(askPlace) + place + "-" + *tail +
                std::string(askPlace);
}

std::string_view RepeatCheck::take(std::string_view bytes) {
    if (!waiting() && kept_.empty()) return bytes;
    const std::string data = kept_ + std::string(bytes);
    kept_.clear();
    rest_.clear();
    std::size_t i = 0;
    while (i < data.size()) {
        if (data[i] != '\x1b' || !waiting()) {
            rest_ += data[i++];
            continue;
        }
        std::size_t end = 0;
        int row = 0;
        int column = 0;
        const Parse parse = parseReport(data, i, end, row, column);
        // A report from the first row may be a modified F3 that the player pressed.
        if (parse == Parse::report && row != 1) {
            answer(row, column);
            i = end;
        } else if (parse == Parse::unfinished && (!decided_ || data.size() - i > 2)) {
            // Once the wait is over, a lone Esc (the Esc key) or Esc [ (Alt+[) goes on at
            // once; with a digit the bytes can only be a report or a key's sequence, which is
            // whole with the next read.
            kept_ = data.substr(i);
            break;
        } else {
            rest_ += data[i++];
        }
    }
    return rest_;
}

std::string RepeatCheck::stopWaiting() {
    decided_ = true;
    // Held as far as a digit, the bytes stay until their next read tells what they are.
    if (kept_.size() > 2) return {};
    std::string kept = std::move(kept_);
    kept_.clear();
    return kept;
}

void RepeatCheck::answer(int row, int column) {
    ++answers_;
    if (decided_) return;
    // The glyph and its repeats, from the first column: the cursor stands right of them.
    const bool repeated = row == testRow && column == 1 + 1 + testRepeats;
    (answers_ == 1 ? wideRepeated_ : asciiRepeated_) = repeated;
}

RepeatReach RepeatCheck::reach() const {
    if (!asciiRepeated_) return RepeatReach::none;
    return wideRepeated_ ? RepeatReach::all : RepeatReach::ascii;
}

}  // namespace tessix
