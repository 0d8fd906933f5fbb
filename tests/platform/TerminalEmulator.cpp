#include "platform/TerminalEmulator.h"

#include <algorithm>
#include <cstdlib>

namespace tessix {

TerminalEmulator::TerminalEmulator(int rows, int columns, bool lateWrap)
    : rows_(rows),
      columns_(columns),
      lateWrap_(lateWrap),
      cells_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns))),
      bottom_(rows - 1) {}

const TerminalEmulator::Cell& TerminalEmulator::at(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

// Erased cells take the background in force, as on xterm and the Linux console.
TerminalEmulator::Cell TerminalEmulator::blank() const {
    Cell cell;
    cell.style.background = pen_.background;
    return cell;
}

void TerminalEmulator::feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\x1b') {
            const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
            if (next == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
                if (end >= bytes.size()) {
                    problems.push_back("unfinished sequence");
                    return;
                }
                control(bytes[end], std::string(bytes.substr(i + 2, end - i - 2)));
                i = end + 1;
            } else if (next == '(' || next == ')') {
                i += 3;  // character set designation: only the standard sets are used
            } else if (next == 'M') {
                waiting_ = false;
                if (row_ == top_) {
                    scrollDown(top_, bottom_);
                } else if (row_ > 0) {
                    --row_;
                }
                i += 2;
            } else {
                problems.push_back("escape " + std::string(1, next));
                i += 2;
            }
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            std::size_t length = 1;
            if (byte >= 0xF0) {
                length = 4;
            } else if (byte >= 0xE0) {
                length = 3;
            } else if (byte >= 0xC0) {
                length = 2;
            }
            print(std::string(bytes.substr(i, length)));
            i += length;
            continue;
        }
        switch (c) {
            case '\r':
                column_ = 0;
                waiting_ = false;
                break;
            case '\b':
                column_ = std::max(0, column_ - 1);
                waiting_ = false;
                break;
            case '\n':
                // Where the terminal's output is translated this also returns the carriage.
                problems.push_back("line feed");
                lineFeed();
                break;
            case '\x07':
            case '\x0f':  // shift in: the standard character set
                break;
            default:
                problems.push_back("control " + std::to_string(byte));
                break;
        }
        ++i;
    }
}

void TerminalEmulator::print(std::string glyph) {
    if (waiting_) {
        waiting_ = false;
        column_ = 0;
        lineFeed();
    }
    auto& line = cells_[static_cast<std::size_t>(row_)];
    if (inserting_) {
        line.insert(line.begin() + column_, blank());
        line.pop_back();
    }
    line[static_cast<std::size_t>(column_)] = Cell{std::move(glyph), pen_};
    if (column_ < columns_ - 1) {
        ++column_;
    } else if (!autoWrap_) {
    } else if (lateWrap_) {
        waiting_ = true;
    } else {
        column_ = 0;
        lineFeed();
    }
}

void TerminalEmulator::lineFeed() {
    if (row_ == bottom_) {
        scrollUp(top_, bottom_);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

void TerminalEmulator::scrollUp(int top, int bottom) {
    cells_.erase(cells_.begin() + top);
    cells_.insert(cells_.begin() + bottom, std::vector<Cell>(static_cast<std::size_t>(columns_)));
}

void TerminalEmulator::scrollDown(int top, int bottom) {
    cells_.erase(cells_.begin() + bottom);
    cells_.insert(cells_.begin() + top, std::vector<Cell>(static_cast<std::size_t>(columns_)));
}

void TerminalEmulator::control(char final, const std::string& parameters) {
    waiting_ = false;
    if (!parameters.empty() && parameters[0] == '?') {
        if (parameters == "?7") {
            autoWrap_ = final == 'h';
        } else {
            problems.push_back("mode " + parameters + final);
        }
        return;
    }
    std::vector<int> numbers;
    for (std::size_t start = 0; start <= parameters.size();) {
        const std::size_t end = std::min(parameters.find(';', start), parameters.size());
        numbers.push_back(std::atoi(parameters.substr(start, end - start).c_str()));
        start = end + 1;
    }
    const int first = numbers[0];
    const int count = std::max(1, first);
    // Vertical moves stop at the scrolling region's edge when they start inside it.
    const int lowest = row_ <= bottom_ ? bottom_ : rows_ - 1;
    const int highest = row_ >= top_ ? top_ : 0;
    auto& line = cells_[static_cast<std::size_t>(row_)];
    switch (final) {
        case 'H':
            row_ = std::clamp(count - 1, 0, rows_ - 1);
            column_ =
                std::clamp(std::max(1, numbers.size() > 1 ? numbers[1] : 1) - 1, 0, columns_ - 1);
            break;
        case 'd':
            row_ = std::clamp(count - 1, 0, rows_ - 1);
            break;
        case 'G':
            column_ = std::clamp(count - 1, 0, columns_ - 1);
            break;
        case 'A':
            row_ = std::max(highest, row_ - count);
            break;
        case 'B':
            row_ = std::min(lowest, row_ + count);
            break;
        case 'C':
            column_ = std::min(columns_ - 1, column_ + count);
            break;
        case 'D':
            column_ = std::max(0, column_ - count);
            break;
        case '@':
            for (int i = 0; i < count; ++i) {
                line.insert(line.begin() + column_, blank());
                line.pop_back();
            }
            break;
        case 'h':
        case 'l':
            if (first == 4) {
                inserting_ = final == 'h';
            } else {
                problems.push_back("mode " + parameters + final);
            }
            break;
        case 'r':
            top_ = std::max(1, first) - 1;
            bottom_ = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : rows_) - 1;
            row_ = column_ = 0;
            break;
        case 'm':
            selectGraphics(numbers);
            break;
        default:
            problems.push_back("sequence " + parameters + final);
            break;
    }
}

void TerminalEmulator::selectGraphics(const std::vector<int>& numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        if (n == 0) {
            pen_ = TerminalStyle{};
        } else if (n == 1) {
            pen_.bold = true;
        } else if (n == 5) {
            pen_.blink = true;
        } else if (n == 7) {
            pen_.reverse = true;
        } else if (n == 10) {
            // the standard character set
        } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
            (n == 38 ? pen_.foreground : pen_.background) = numbers[i + 2];
            i += 2;
        } else if (n >= 30 && n <= 37) {
            pen_.foreground = n - 30;
        } else if (n >= 40 && n <= 47) {
            pen_.background = n - 40;
        } else if (n >= 90 && n <= 97) {
            pen_.foreground = n - 90 + 8;
        } else if (n >= 100 && n <= 107) {
            pen_.background = n - 100 + 8;
        } else if (n == 39) {
            pen_.foreground = -1;
        } else if (n == 49) {
            pen_.background = -1;
        } else {
            problems.push_back("graphics " + std::to_string(n));
        }
    }
}

}  // namespace tessix
