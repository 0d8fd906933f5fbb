#include "play/TileNotes.h"

#include <string>

#include "app/Game.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int markRow = 21;
constexpr int markColumn = 70;

void showMark(Game& game, char ch) {
    printAt(game.console, game.settings.textFg, game.settings.textBg, markRow, markColumn,
            std::string(1, ch));
}

// Reads digits up to Enter; a number above the largest tile starts the input again.
int readTileNumber(Game& game) {
    const int largest = game.board.boardSize * game.board.boardSize - 1;
    int number = 0;
    bool any = false;
    for (;;) {
        std::string key = waitKey(game);
        if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
            number = 10 * number + (key[0] - '0');
            any = true;
            if (number > largest) {
                number = 0;
                any = false;
                warble(game, 1000);
            }
        } else if (key == keyEnter) {
            if (any) return number;
        } else {
            warble(game, 1000);
        }
    }
}

}  // namespace

void playTypedNote(Game& game) {
    showMark(game, static_cast<char>(cp437::musicNote));
    tone(game, 2000, 2);
    tone(game, 1500, 2);
    int number = readTileNumber(game);
    game.sound.notePrefix = "MFMNL4";
    playTileNote(game, number);
    showMark(game, ' ');
}

void playAllNotes(Game& game) {
    Settings& settings = game.settings;
    const Board& board = game.board;
    showMark(game, static_cast<char>(cp437::musicNote));
    bool sound = settings.soundOn;
    settings.soundOn = true;
    for (int row = 1; row <= board.boardSize; ++row) {
        for (int col = 1; col <= board.boardSize; ++col) {
            game.sound.notePrefix = "MBT120L4";
            playTileNote(game, board.board[row][col]);
        }
    }
    settings.soundOn = sound;
    waitMusicDone(game);
    showMark(game, ' ');
}

}  // namespace tessix
