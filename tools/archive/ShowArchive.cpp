/*
 * Prints an archive image as text: for each half and each challenge size, the puzzle, its par line
 * if a par function was given, and the top-ten table. showArchive works out where each part begins
 * and passes pointers into the image to the row and table printers. Nothing here checks the length
 * of the image, so the caller must pass a whole one. Damaged bytes are shown as marks rather than
 * stopping the print.
 */
#include <cstdio>
#include <ostream>

#include "ArchiveTool.h"
#include "formats/ArchiveFormat.h"
#include "puzzle/Scramble.h"

namespace tessix::archivetool {

namespace {

std::string padLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A cell: its tile number, blank for the empty cell, "??" for a byte that is no cell value.
std::string cellText(std::uint8_t byte, int n) {
    if (!isValidPuzzleByte(byte, n)) return "??";
    int value = byte - boardStringOffset;
    return value == 0 ? "" : std::to_string(value);
}

// Reads exactly topTenNameLength bytes, with no terminator expected. Each byte outside printable
// ASCII becomes one '?', which keeps the columns aligned and control characters off the terminal.
std::string nameText(const std::uint8_t* name) {
    std::string text;
    for (int k = 0; k < topTenNameLength; ++k) {
        text += name[k] >= 32 && name[k] < 127 ? static_cast<char>(name[k]) : '?';
    }
    return text;
}

void showTopTen(const std::uint8_t* half, int n, std::ostream& out) {
    out << "    Place  Name      Moves  Efficiency\n";
    for (int place = 1; place <= 10; ++place) {
        const std::uint8_t* entry = half + topTenEntryOffset(n, place);
        // The score holds the moves in thousands and the efficiency in the rest: 14100 prints as
        // 14 moves and 100 %.
        std::uint32_t score = decodeInt32(entry + topTenNameLength);
        std::string line = "    " + padLeft(std::to_string(place), 5) + "  " + nameText(entry) +
                           "  " + padLeft(std::to_string(score / 1000), 5) + "  " +
                           padLeft(std::to_string(score % 1000), 8) + " %";
        // Damage is tested first, so a damaged entry is never labelled empty.
        if (checkTopTenEntry(entry) != EntryCheck::ok) {
            line += "   (damaged)";
        } else if (score == emptyEntryScore) {
            line += "   (empty)";
        }
        out << line << "\n";
    }
}

}  // namespace

void showPuzzleRows(const std::uint8_t* puzzle, int n, std::ostream& out) {
    for (int row = 0; row < n; ++row) {
        std::string line = "    ";
        // Each cell takes four columns; an empty cell at the end of a row leaves spaces, which are
        // trimmed below.
        for (int col = 0; col < n; ++col) line += padLeft(cellText(puzzle[row * n + col], n), 4);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out << line << "\n";
    }
}

void showArchive(const std::vector<std::uint8_t>& image, std::ostream& out, const ParText& par) {
    for (int base : {0, halfArchiveSize}) {
        const std::uint8_t* half = image.data() + base;
        out << "\n"
            << (base == 0 ? "First half, bytes 0 to 479 (the game starts with this one)"
                          : "Second half, bytes 480 to 959 (Alt+X in the main menu switches to it)")
            << "\n";
        for (int n : challengeSizes) {
            out << "\n  Size " << n << " challenge (renewal counter "
                << decodeInt32(half + renewalCounterOffset(n)) << ")\n";
            showPuzzleRows(half + puzzleOffset(n), n, out);
            if (par) {
                // Found before the line starts: the solver's progress line goes to standard
                // error, which may be the same terminal.
                const std::string text = par(half + puzzleOffset(n), n);
                out << "    Par: " << text << "\n";
            }
            out << "\n  Size " << n << " top ten\n";
            showTopTen(half, n, out);
        }
    }
}

}  // namespace tessix::archivetool
