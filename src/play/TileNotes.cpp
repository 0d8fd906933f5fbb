/*
 * Plays tile notes on request, either for one typed number or for the whole board. Typing holds
 * the caller until Enter follows at least one digit, and the whole-board run waits for its queued
 * notes, so the mark is cleared only at the end.
 */
#include "play/TileNotes.h"

#include <string>

#include "console/Input.h"
#include "console/Keys.h"
#include "console/Restore.h"
#include "play/PlayContext.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int markRow = 21;
constexpr int markColumn = 70;

void showMark(PlayContext& ctx, char ch) {
    printText(ctx.console(), markRow, markColumn, std::string(1, ch));
}

// Reads digits up to Enter; a number above the largest tile starts the input again.
int readTileNumber(PlayContext& ctx) {
    const int largest = ctx.board.boardSize * ctx.board.boardSize - 1;
    int number = 0;
    bool any = false;
    for (;;) {
        const KeyPress key = waitKey(ctx.io);
        const char c = static_cast<char>(key.plainCharacter());
        if (c >= '0' && c <= '9') {
            // On a board of size 4 the largest tile is 15: 1 then 5 is kept, while 1 then 6 gives
            // 16 and drops both digits. Checking after each digit also keeps the number from
            // overflowing.
            number = 10 * number + (c - '0');
            any = true;
            if (number > largest) {
                number = 0;
                any = false;
                warble(ctx.speaker, 1000);
            }
        } else if (key == keyEnter) {
            // Enter before a digit is ignored without a sound; a typed 0 counts as a number and is
            // returned.
            if (any) return number;
        } else {
            warble(ctx.speaker, 1000);
        }
    }
}

}  // namespace

void playTypedNote(PlayContext& ctx) {
    showMark(ctx, static_cast<char>(cp437::musicNote));
    tone(ctx.speaker, 2000, 2);
    tone(ctx.speaker, 1500, 2);
    int number = readTileNumber(ctx);
    playTileNote(ctx.speaker, number, "MFMNL4");
    showMark(ctx, ' ');
}

void playAllNotes(PlayContext& ctx) {
    const Board& board = ctx.board;
    showMark(ctx, static_cast<char>(cp437::musicNote));
    {
        Restore soundOn(ctx.sound().soundOn, true);
        for (int row = 1; row <= board.boardSize; ++row) {
            for (int col = 1; col <= board.boardSize; ++col) {
                playTileNote(ctx.speaker, board.board[row][col], "MBT120L4");
            }
        }
    }
    // MB notes play in the background, so without this wait the mark would vanish while they still
    // sound.
    waitMusicDone(ctx.speaker);
    showMark(ctx, ' ');
}

}  // namespace tessix
