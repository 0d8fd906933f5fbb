// The four moves, the move record with its opposing-pair cancellation and undo, and the HOME
// fraction with the completion rule.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/Keys.h"
#include "display/Progress.h"
#include "puzzle/Moves.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"

namespace tessix {
namespace {

// Checks the game's rules on the model alone, with boards written as tile lists in row order and 0
// for the empty cell. A list becomes a board string, each value stored as 128 plus itself, and
// storedBoard turns that into a Board. applyMove and undoMove change a Board and its MoveRecord
// together, so the two must stay paired from the same start; slideTile takes the board alone. The
// last test formats progress lines from counts without playing a move.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int v : values) text += static_cast<char>(128 + v);
    return text;
}

// Needs n * n values with a single 0. Rows and columns count from 1: for n = 3, a list starting 0,
// 1, 2, 3 puts the empty cell at (1, 1) and tile 3 at (2, 1).
Board boardOf(int n, std::initializer_list<int> values) {
    Board board = storedBoard(n, bytes(values));
    recountHome(board);
    return board;
}

// Plays a script of move letters and 'B' for Backspace as the play loop does.
void play(Board& board, MoveRecord& record, const std::string& script) {
    for (char step : script) {
        if (step == 'B') {
            undoMove(board, record);
        } else {
            // The result is dereferenced unchecked, so a script may hold only D, L, R, U and B. A
            // move the frame stops changes nothing, and the script goes on.
            applyMove(board, record, *moveFromLetter(step));
        }
    }
}

// One script and what it must leave behind. The path is what remains after cancelling, while
// keystrokes also count the cancelled moves and the undos; empty is (row, column).
struct MoveCase {
    const char* script;
    const char* path;
    int moves;
    int keystrokes;
    std::pair<int, int> empty;
};

class MoveRecordTest : public ::testing::TestWithParam<MoveCase> {};

// From a 4 x 4 board with the empty cell at (2, 2).
TEST_P(MoveRecordTest, PathCountsAndEmptyCell) {
    const MoveCase& c = GetParam();
    Board board = boardOf(4, {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    MoveRecord record;
    play(board, record, c.script);
    EXPECT_EQ(record.moveString, c.path);
    EXPECT_EQ(record.moveCount, c.moves);
    EXPECT_EQ(record.keystrokeCount, c.keystrokes);
    EXPECT_EQ(std::make_pair(board.emptyRow, board.emptyCol), c.empty);
    // The empty cell's position is kept apart from the cells, so the two have to be compared.
    EXPECT_EQ(board.board[board.emptyRow][board.emptyCol], 0);
}

// Letters name the way the tile goes, so the empty cell goes the opposite way: L takes it from (2,
// 2) to (2, 3). In the last script the second D and the second R meet the frame and count nowhere,
// which leaves six moves and six keystrokes out of eight letters.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MoveRecordTest,
    ::testing::Values(MoveCase{"LR", "", 0, 2, {2, 2}},      // there and back cancels
                      MoveCase{"RL", "", 0, 2, {2, 2}},      //
                      MoveCase{"DU", "", 0, 2, {2, 2}},      //
                      MoveCase{"LUD", "L", 1, 3, {2, 3}},    //
                      MoveCase{"LUDB", "", 0, 4, {2, 2}},    // Backspace takes back L by R
                      MoveCase{"UUD", "U", 1, 3, {3, 2}},    //
                      MoveCase{"UUDD", "", 0, 4, {2, 2}},    // one pair at a time
                      MoveCase{"LLB", "L", 1, 3, {2, 3}},    //
                      MoveCase{"B", "", 0, 0, {2, 2}},       // nothing to undo
                      MoveCase{"ULRB", "", 0, 4, {2, 2}},    // the undo skips the cancelled pair
                      MoveCase{"LLLL", "LL", 2, 2, {2, 4}},  // the frame edge stops the third
                      MoveCase{"DDRRUULL", "DRUULL", 6, 6, {3, 3}}),
    [](const auto& test) {
        // GoogleTest wants a unique name of letters, digits or underscores for each case, so a
        // script must not be empty or appear twice.
        std::string name = test.param.script;
        for (char& ch : name) ch = ch == 'B' ? 'b' : ch;
        return name;
    });

// With the empty cell at (1, 1) there is no tile above it to come down and none to its left to go
// right. Both calls return an empty result and count no keystroke.
TEST(Moves, FromTheTopLeftCornerDownAndRightAreIgnored) {
    Board board = boardOf(3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    MoveRecord record;
    EXPECT_FALSE(applyMove(board, record, Move::down));
    EXPECT_FALSE(applyMove(board, record, Move::right));
    EXPECT_EQ(record.keystrokeCount, 0);
    auto change = applyMove(board, record, Move::up);
    ASSERT_TRUE(change);
    EXPECT_EQ(board.board[1][1], 3);
    EXPECT_EQ(std::make_pair(board.emptyRow, board.emptyCol), std::make_pair(2, 1));
    EXPECT_EQ(change->tile, (BoardCell{1, 1}));
    EXPECT_EQ(change->empty, (BoardCell{2, 1}));
    EXPECT_EQ(change->tileValue, 3);
    EXPECT_FALSE(change->cancelled);
    // Down takes back the up just made, so it is reported as cancelled. The call still returns a
    // change, because the tile did slide.
    EXPECT_TRUE(applyMove(board, record, Move::down)->cancelled);
}

// The whole life of a game's moves in the model alone: made, taken back to the start, and replayed
// from the path to the same position.
TEST(Moves, AppliedUndoneAndReplayedWithoutAScreen) {
    const Board start = boardOf(4, {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    Board board = start;
    MoveRecord record;
    // The first U and D cancel and the final B takes back the last L, so 11 steps leave a path of
    // seven moves.
    play(board, record, "LUDDRRUULLB");
    const Board end = board;
    const std::string path = record.moveString;
    ASSERT_EQ(path, "LDRRUUL");

    while (auto change = undoMove(board, record)) EXPECT_TRUE(change->undo);
    EXPECT_EQ(board.board, start.board);
    EXPECT_EQ(board.homeCount, start.homeCount);
    EXPECT_EQ(record.moveCount, 0);
    // Undoing never lowers the keystroke count: 11 for the script and one more for each of the
    // seven moves taken back. The last call, which finds an empty path and ends the loop, adds
    // nothing.
    EXPECT_EQ(record.keystrokeCount, 11 + 7);

    Board again = start;
    MoveRecord replayed;
    // The result counts the moves replayed, so the X adds nothing to it.
    EXPECT_EQ(replayMoves(again, replayed, path + "X"), 7);  // a letter that is no move is passed
    EXPECT_EQ(again.board, end.board);
    EXPECT_EQ(again.homeCount, end.homeCount);
    EXPECT_EQ(replayed.moveString, path);
}

// Counts of tiles on their HOME cells around a single slide. The empty cell is not counted, so a
// solved 3 x 3 board has 8, not 9.
struct HomeCase {
    const char* name;
    Board board;
    Move move;
    int homeBefore, homeAfter;
    bool tileHome;
};

TEST(Moves, OneHomeStepPerMoveAndExactlyOneWhenSolved) {
    const HomeCase cases[] = {
        {"off its HOME cell", boardOf(3, {1, 2, 3, 4, 5, 6, 7, 8, 0}), Move::down, 8, 7, false},
        {"onto its HOME cell", boardOf(3, {1, 2, 3, 4, 5, 0, 7, 8, 6}), Move::up, 7, 8, true},
        {"between two other cells", boardOf(3, {1, 2, 3, 4, 5, 6, 8, 7, 0}), Move::right, 6, 6,
         false},
    };
    // Taken by copy because slideTile changes the board and the table is const.
    for (HomeCase c : cases) {
        EXPECT_EQ(c.board.homeCount, c.homeBefore) << c.name;
        MoveChange change = slideTile(c.board, c.move);
        EXPECT_EQ(c.board.homeCount, c.homeAfter) << c.name;
        EXPECT_EQ(change.homeCount, c.homeAfter) << c.name;
        EXPECT_EQ(change.tileHome, c.tileHome) << c.name;
    }

    // The last tile placed turns 7/9 into exactly 1, and solved follows from the board alone.
    Board board = boardOf(3, {1, 2, 3, 4, 5, 6, 7, 0, 8});
    EXPECT_EQ(percentText(board), "77.78");
    EXPECT_FALSE(isSolved(board));
    slideTile(board, Move::left);
    EXPECT_TRUE(isSolved(board));
    // The fraction divides by all n * n cells, yet only 8 tiles can be home here. A plain 8/9
    // would show 88.89, so the solved board has to give exactly 1, which this comparison checks
    // without tolerance.
    EXPECT_EQ(pctDone(board), 1.0);
    EXPECT_EQ(percentText(board), "100");
}

TEST(Efficiency, NearestPercentWithHalvesToEven) {
    struct Case {
        int moves, keystrokes, percent;
    };
    // Exact halves go to the even neighbour: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38.
    // Likewise 1/40 gives 2 and 3/40 gives 8.
    for (auto [moves, keystrokes, percent] :
         {Case{12, 15, 80}, Case{1, 8, 12}, Case{3, 8, 38}, Case{0, 2, 0}, Case{1, 1, 100},
          Case{2, 3, 67}, Case{1, 40, 2}, Case{3, 40, 8}, Case{1000, 2001, 50}}) {
        EXPECT_EQ(efficiencyPercent(moves, keystrokes), percent) << moves << "/" << keystrokes;
    }
}

TEST(Efficiency, KeystrokesCountOnPast32767) {
    Board board = boardOf(3, {1, 2, 3, 4, 0, 5, 6, 7, 8});
    MoveRecord record;
    // Starts at the largest signed 16-bit value so that the next two moves pass it. Count and path
    // are set to match, one move each, and L does not oppose the U already there, so nothing
    // cancels.
    record.keystrokeCount = 32767;
    record.moveCount = 1;
    record.moveString = "U";
    play(board, record, "LU");
    EXPECT_EQ(record.keystrokeCount, 32769);
    EXPECT_EQ(record.moveString, "ULU");
    // Three moves in 32769 keystrokes are about 0.01 percent, which rounds to 0.
    EXPECT_EQ(record.efficiency, 0);
    EXPECT_EQ(efficiencyLine(record.efficiency), "0% Effic.     ");
}

struct LineCase {
    int n;
    int homeCount;
    const char* text;
};

TEST(ProgressLines, ShortestPercentAndFourteenCharacterFields) {
    // Two decimals at most, without trailing zeros: 1/25 shows as 4, 14/16 as 87.5. With 15 of 16
    // the board is solved and shows 100, not 93.75. The second value, bound here as pct, is the
    // HOME count.
    for (auto [n, pct, text] : {LineCase{3, 1, "11.11 % Done. "}, LineCase{4, 14, "87.5 % Done.  "},
                                LineCase{5, 1, "4 % Done.     "}, LineCase{6, 1, "2.78 % Done.  "},
                                LineCase{4, 2, "12.5 % Done.  "}, LineCase{4, 15, "100 % Done.   "},
                                LineCase{3, 0, "0 % Done.     "}}) {
        // Only size and HOME count are set; the cells stay as constructed, so the line has to come
        // from these two numbers.
        Board board;
        board.boardSize = n;
        board.homeCount = pct;
        EXPECT_EQ(percentLine(board), text) << text;
    }
    // Padding brings each line to 14 characters, so a short text fully covers a longer one written
    // before it in the same place.
    EXPECT_EQ(movesLine(12), "12 Moves!     ");
    EXPECT_EQ(movesLine(1000), "1000 Moves!   ");
    EXPECT_EQ(efficiencyLine(80), "80% Effic.    ");
    EXPECT_EQ(efficiencyLine(100), "100% Effic.   ");
}

}  // namespace
}  // namespace tessix
