// The scramble burst and the board string, which the practice scramble, the challenge renewal and
// tessix-archive all build on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "formats/ArchiveFormat.h"
#include "platform/headless/Headless.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"

namespace tessix {
namespace {

using Cell = std::pair<int, int>;

// Where the empty cell stood after each move, and the tile each move sounded.
struct Walk {
    std::vector<Cell> empties;
    std::vector<int> tiles;
};

Walk burst(Board& board, Random& platformRandom, int bursts = 1) {
    PlatformRandom random(platformRandom);
    Walk walk;
    walk.empties.push_back({board.emptyRow, board.emptyCol});
    for (int k = 0; k < bursts; ++k) {
        Cell before{};
        scrambleBurst(board, random, [&](int tile) {
            walk.tiles.push_back(tile);
            before = walk.empties.back();
            walk.empties.push_back({board.emptyRow, board.emptyCol});
            // The tile that moved now stands where the empty cell was.
            EXPECT_EQ(board.board[before.first][before.second], tile);
        });
    }
    return walk;
}

std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(128 + v);
    return text;
}

TEST(BoardString, SolvedBoardAndRoundTrip) {
    Board board = solvedBoard(4);
    EXPECT_EQ(boardToString(board), bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}));
    EXPECT_EQ(std::make_pair(board.emptyRow, board.emptyCol), std::make_pair(4, 4));

    std::string stored = bytes({5, 1, 2, 3, 0, 6, 7, 4, 8});
    board = storedBoard(3, stored);
    EXPECT_EQ(board.boardSize, 3);
    EXPECT_EQ(std::make_pair(board.emptyRow, board.emptyCol), std::make_pair(2, 2));
    EXPECT_EQ(board.board[1][1], 5);
    EXPECT_EQ(board.board[3][3], 8);
    EXPECT_EQ(board.homeBoard[2][3], 6);
    EXPECT_EQ(board.homeBoard[3][3], 0);
    EXPECT_EQ(boardToString(board), stored);
}

// Each move is drawn among the legal moves that do not undo the last one, in the order down, left,
// right, up of the tile.
TEST(ScrambleBurst, DrawsAmongTheLegalMovesThatDoNotGoBack) {
    Board board = solvedBoard(4);
    HeadlessRandom random;
    // from the corner: down or right; then down or right; then down, left or right.
    random.forced = {0.9, 0.1, 0.6};
    Walk walk = burst(board, random);
    EXPECT_EQ(walk.empties, (std::vector<Cell>{{4, 4}, {4, 3}, {3, 3}, {3, 4}}));
    EXPECT_EQ(walk.tiles, (std::vector<int>{15, 11, 12}));
    EXPECT_EQ(board.lastScrambleMove, Move::left);
    EXPECT_TRUE(random.forced.empty());
}

TEST(ScrambleBurst, TheLastMoveOfTheBurstBeforeIsNotUndone) {
    Board board = storedBoard(4, bytes({1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    board.lastScrambleMove = Move::down;
    HeadlessRandom random;
    // up is barred; down; then left or right; then up alone.
    random.forced = {0.0, 0.75, 0.3};
    Walk walk = burst(board, random);
    EXPECT_EQ(walk.empties, (std::vector<Cell>{{2, 2}, {1, 2}, {1, 1}, {2, 1}}));
    EXPECT_EQ(walk.tiles, (std::vector<int>{2, 1, 5}));
}

TEST(ScrambleBurst, FromSolvedTheFirstMoveGoesUpOrLeft) {
    std::vector<Cell> firsts;
    for (int seed = 0; seed < 40; ++seed) {
        Board board = solvedBoard(5);
        HeadlessRandom random;
        random.seed(seed);
        firsts.push_back(burst(board, random).empties[1]);
    }
    for (const Cell& first : firsts) {
        EXPECT_TRUE(first == Cell(4, 5) || first == Cell(5, 4))
            << first.first << "," << first.second;
    }
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), Cell(4, 5)), 0);
    EXPECT_NE(std::count(firsts.begin(), firsts.end(), Cell(5, 4)), 0);
}

TEST(ScrambleBurst, LongWalksStepToNeighboursNeverBackAndKeepAPosition) {
    for (int n = 3; n <= 6; ++n) {
        Board board = solvedBoard(n);
        HeadlessRandom random;
        random.seed(n);
        Walk walk = burst(board, random, 2000);
        ASSERT_EQ(walk.tiles.size(), 6000u);
        for (std::size_t k = 1; k < walk.empties.size(); ++k) {
            auto [row, col] = walk.empties[k];
            auto [oldRow, oldCol] = walk.empties[k - 1];
            ASSERT_EQ(std::abs(row - oldRow) + std::abs(col - oldCol), 1) << "move " << k;
            ASSERT_TRUE(row >= 1 && row <= n && col >= 1 && col <= n) << "move " << k;
            if (k >= 2) {
                ASSERT_NE(walk.empties[k], walk.empties[k - 2]) << "move " << k << " undone";
            }
        }
        std::string position = boardToString(board);
        EXPECT_TRUE(isPermutation(position, n));
        EXPECT_TRUE(isSolvable(position, n));
        EXPECT_EQ(board.board[board.emptyRow][board.emptyCol], 0);
    }
}

}  // namespace
}  // namespace tessix
