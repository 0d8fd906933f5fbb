#include "platform/terminal/SizeNotice.h"

#include <algorithm>

#include "platform/Cells.h"

namespace tessix {

namespace {

std::string sizeText(int columns, int rows) {
    return std::to_string(columns) + " x " + std::to_string(rows);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        found.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return found;
}

// Puts the pieces on lines of at most `width`, a blank between two on the same line.
class LineFiller {
public:
    explicit LineFiller(int width) : width_(static_cast<std::size_t>(width)) {}

    // A piece too long for any line is broken between its words, a word too long at the width.
    void add(const std::string& piece) {
        if (piece.size() <= width_) return place(piece);
        if (piece.find(' ') != std::string::npos) {
            for (const std::string& word : words(piece)) add(word);
            return;
        }
        for (std::size_t at = 0; at < piece.size(); at += width_) place(piece.substr(at, width_));
    }
    std::vector<std::string> lines() const { return lines_; }

private:
    void place(const std::string& piece) {
        if (!lines_.empty() && lines_.back().size() + 1 + piece.size() <= width_) {
            lines_.back() += " " + piece;
        } else {
            lines_.push_back(piece);
        }
    }

    std::size_t width_;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> sizeNoticeLines(int columns, int rows) {
    LineFiller filler(std::max(1, columns - 1));
    filler.add("TESSIX needs a terminal of at least");
    filler.add(sizeText(screenColumns, screenRows));
    filler.add("(this one is " + sizeText(columns, rows) + ")");
    std::vector<std::string> lines = filler.lines();
    const auto shown = static_cast<std::size_t>(std::max(rows, 1));
    if (lines.size() > shown) lines.resize(shown);
    return lines;
}

}  // namespace tessix
