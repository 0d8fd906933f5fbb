/*
 * Builds whole boards, solved or from stored bytes, and picks the letters to leave out. Solved
 * boards share one filler that asks a callback for each cell's value in reading order. Stored
 * bytes are decoded without a range check, which is the task of isValidStoredBoard. Both kinds set
 * the empty cell and the HOME count, which slideTile afterwards only adjusts.
 */
#include "puzzle/SetUp.h"

#include <utility>

#include "puzzle/Scramble.h"

namespace tessix {

namespace {

// Tiles in reading order from `values`, the empty cell at (n, n), every tile HOME.
template <typename Values>
Board solvedWith(int n, Values values) {
    Board board;
    board.boardSize = n;
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col)
            board.board[row][col] = board.homeBoard[row][col] = values();
    }
    // The callback also ran for this corner; its last value, 16 on a 4 x 4 number board, is
    // overwritten here.
    board.board[n][n] = board.homeBoard[n][n] = 0;
    board.emptyRow = n;
    board.emptyCol = n;
    board.homeCount = tileCount(board);
    return board;
}

}  // namespace

Board solvedBoard(int n) {
    int next = 1;
    return solvedWith(n, [&] { return next++; });
}

Board lettersBoard(const MissingLetters& missing) {
    // k runs on between calls and steps over both missing letters, even adjacent ones: without 3
    // and 4 the values go 1, 2, 5.
    int k = 1;
    return solvedWith(lettersBoardSize, [&] {
        while (k == missing.first || k == missing.second) ++k;
        return k++;
    });
}

Board storedBoard(int n, std::string_view stored) {
    Board board;
    board.boardSize = n;
    for (int row = 1; row <= n; ++row) {
        for (int col = 1; col <= n; ++col) {
            // Cells count from 1 and bytes from 0: on a 4 x 4 board, row 2, column 3 is cell 7 and
            // byte 6.
            int cellNo = (row - 1) * n + col;
            auto index = static_cast<std::size_t>(cellNo - 1);
            int value = index < stored.size()
                            ? static_cast<unsigned char>(stored[index]) - boardStringOffset
                            : 0;
            board.homeBoard[row][col] = cellNo;
            board.board[row][col] = value;
            if (value == 0) {
                board.emptyRow = row;
                board.emptyCol = col;
            }
        }
    }
    // The loop gave this corner n * n, but the empty cell's home is 0.
    board.homeBoard[n][n] = 0;
    recountHome(board);
    return board;
}

bool isValidStoredBoard(std::string_view stored, int n) {
    if (stored.size() != static_cast<std::size_t>(n * n)) return false;
    int empties = 0;
    for (char byte : stored) {
        int value = static_cast<unsigned char>(byte) - boardStringOffset;
        if (value < 0 || value > n * n) return false;
        if (value == 0) ++empties;
    }
    return empties == 1;
}

MissingLetters chooseMissingLetters(RandomSource& random) {
    auto draw = [&] { return 1 + static_cast<int>(26 * random.next()); };
    MissingLetters missing;
    missing.first = draw();
    // Draws again until the letters differ, so a source that keeps repeating one value would never
    // let this end.
    do {
        missing.second = draw();
    } while (missing.second == missing.first);
    if (missing.second < missing.first) std::swap(missing.first, missing.second);
    return missing;
}

}  // namespace tessix
