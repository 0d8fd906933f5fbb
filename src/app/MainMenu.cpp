/*
 * Draws the main menu and runs its endless loop, which polls for a key or a mouse press and
 * dispatches it to an activity. A press on the menu is first turned into the matching function
 * key, so both kinds of input take one path. Two tables, indexed by k - 1, give the boxes' places
 * and labels to the drawing and to the hit test alike, so a box moved there takes its press area
 * along. Practice, challenges, top-ten tables and help take over the screen and redraw the menu
 * before they return to the loop.
 */
#include "app/MainMenu.h"

#include <array>
#include <cmath>
#include <string_view>
#include <variant>

#include "app/Game.h"
#include "challenge/Archive.h"
#include "challenge/ChallengePlay.h"
#include "challenge/TopTenScreens.h"
#include "console/Failure.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "console/Restore.h"
#include "console/Transitions.h"
#include "pages/Pages.h"
#include "play/Practice.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr std::uint8_t menuAttr = 0x1F;
constexpr std::uint8_t frameAttr = 0x6F;
constexpr std::uint8_t nameAttr = 0x60;
constexpr std::uint8_t shadowAttr = 0x08;
// Indices into a key box's own colour map.
constexpr std::uint8_t frameIndex = 1;
constexpr std::uint8_t nameIndex = 2;

struct BoxPlace {
    int row;
    int column;
};

// The box of Fk stands at boxPlaces[k - 1].
constexpr std::array<BoxPlace, 10> boxPlaces{{
    {5, 5},
    {5, 45},
    {9, 5},
    {9, 45},
    {13, 5},
    {13, 45},
    {17, 5},
    {17, 45},
    {21, 5},
    {21, 45},
}};

// The label beside the box of Fk, on the box's middle row from column 9 past the box's left.
constexpr std::array<std::string_view, 10> boxLabels{
    "Goto DOS",    "Toggle Sound",       "Practice Puzzles",   "Challenge 4",        "Challenge 5",
    "Challenge 6", "Challenge 4 Top 10", "Challenge 5 Top 10", "Challenge 6 Top 10", "TESSIX Help",
};
constexpr int labelOffset = 9;

// The key whose box or label holds the screen cell, or 0.
int functionKeyAt(int row, int column) {
    for (int k = 1; k <= 10; ++k) {
        const BoxPlace& box = boxPlaces[static_cast<std::size_t>(k - 1)];
        // The ranges leave out their upper ends: the box of F4 at (9, 45) takes rows 9 to 11 and
        // columns 45 to 51.
        if (row >= box.row && row < box.row + 3 && column >= box.column &&
            column < box.column + 7) {
            return k;
        }
        const int label = box.column + labelOffset;
        const auto length = static_cast<int>(boxLabels[static_cast<std::size_t>(k - 1)].size());
        // A label counts on the box's middle row alone. "Challenge 4" beside F4 starts at 45 + 9 =
        // 54 and has 11 characters, so it takes columns 54 to 64 of row 10; columns 52 and 53,
        // between box and label, match nothing.
        if (row == box.row + 1 && column >= label && column < label + length) return k;
    }
    return 0;
}

// A 7 x 3 double-line box around a blank and the key name, in map indices.
ScreenBlock makeKeyBox(int k) {
    ScreenBlock box(boxPlaces[k - 1].row, boxPlaces[k - 1].column, 7, 3, ' ', frameIndex);
    ColourMap map;
    map.fill(frameAttr);
    // The attribute for index i sits in slot i - 1: the fill gives the frame's colour to all
    // slots, and slot 2 - 1 = 1 is then changed for the key name.
    map[nameIndex - 1] = nameAttr;
    box.colourMap = map;
    drawKeyBox(box, 1, 1, "F" + std::to_string(k), frameIndex, nameIndex);
    return box;
}

ScreenBlock makeMainMenu() {
    ScreenBlock menu(1, 1, screenColumns, screenRows, ' ', menuAttr);
    menu.put(2, 33, "TESSIX CHALLENGE", menuAttr);
    for (int k = 1; k <= 10; ++k) {
        const ScreenBlock& box = keyBoxBlock(k);
        stampBlock(menu, box, box.defaultRow, box.defaultColumn);
        // A shadow changes only the colour of the cells it falls on; their characters stay.
        forEachShadowCell(box.defaultRow, box.defaultColumn, box.width, box.height, 1,
                          [&](int r, int c) { menu.colourAt(r, c) = shadowAttr; });
    }
    for (int k = 1; k <= 10; ++k) {
        const BoxPlace& box = boxPlaces[static_cast<std::size_t>(k - 1)];
        menu.put(box.row + 1, box.column + labelOffset,
                 std::string(boxLabels[static_cast<std::size_t>(k - 1)]), menuAttr);
    }
    menu.put(25, 20, "Press [ALT]-[X] to Exchange Archives", menuAttr);
    return menu;
}

// Swaps two offsets into the image, which holds both halves, so no archive bytes move and a second
// press brings the first half back. Tables and puzzles taken from the image afterwards come from
// the other half.
void exchangeArchives(Game& game) {
    // Column 26 is where the key name stands in the menu's prompt: the prompt starts at column 20
    // and "Press " takes 6.
    printAt(game.console, 2, 1, 25, 26, "[ALT]-[X]");
    std::swap(game.archive.archiveBase, game.archive.otherArchiveBase);
    waitSeconds(game.io, 0.5);
    tone(game.speaker, 3000, 1);
    tone(game.speaker, 1000, 1);
    tone(game.speaker, 2000, 1);
    printText(game.console, 25, 26, "[ALT]-[X]");
}

[[noreturn]] void goToDos(Game& game) {
    flashKeyBox(game, "F1");
    // Every change went to the file as it was made: nothing is left to write.
    showTitleScreen(game.console);
    waitPress(game.io);
    clearScreen(game.console);
    endProgram(game.io, 0);
}

// Keeps the level within 1 to 9 once it is there: PgUp at 9 and PgDn at 1 change nothing and make
// no sound. Without timed mode either key only warbles.
void changeSkillLevel(Game& game, const KeyPress& key) {
    PlayState& play = game.play;
    if (!play.timedMode) {
        warble(game.speaker, 1000);
        return;
    }
    if (key == keyPgUp && play.skillLevel < 9) ++play.skillLevel;
    if (key == keyPgDn && play.skillLevel > 1) --play.skillLevel;
}

// The function-key number of a key, or 0.
int functionKeyNumber(const KeyPress& key) {
    for (int k = 1; k <= 10; ++k) {
        if (key == keyF(k)) return k;
    }
    return 0;
}

// The result holds a reference to play, not a copy, so the caller's PlayContext must outlive it;
// the menu cases keep theirs in a local variable for that reason.
ChallengeContext challengeContext(Game& game, PlayContext& play) {
    return {play, game.archive, game.os.files};
}

void dispatchMenuKey(Game& game, const KeyPress& key) {
    if (key == keyAltX) return exchangeArchives(game);
    if (key == keyPgUp || key == keyPgDn) return changeSkillLevel(game, key);
    int k = functionKeyNumber(key);
    switch (k) {
        case 1:
            // No break is needed: goToDos is [[noreturn]], so control cannot fall into the F2
            // case.
            goToDos(game);
        case 2:
            flashKeyBox(game, "F2");
            game.sound.soundOn = !game.sound.soundOn;
            return;
        case 3: {
            flashKeyBox(game, "F3");
            PlayContext ctx = game.playContext();
            startPractice(ctx);
            drawMainMenu(game);
            return;
        }
        case 4:
        case 5:
        case 6: {
            int n = k;
            flashKeyBox(game, "F" + std::to_string(k));
            PlayContext play = game.playContext();
            ChallengeContext challenge = challengeContext(game, play);
            playChallenge(challenge, n);
            drawMainMenu(game);
            return;
        }
        case 7:
        case 8:
        case 9: {
            // F7 to F9 stand for sizes 4 to 6: F8 gives n = 8 - 3 = 5, and n + 3 leads back to the
            // key's name.
            int n = k - 3;
            flashKeyBox(game, "F" + std::to_string(n + 3));
            game.moves.moveCount = 0;
            PlayContext play = game.playContext();
            ChallengeContext challenge = challengeContext(game, play);
            // loadTopTen takes the table from the image in memory, so the file has to be read
            // first or the screen would show an older table.
            readArchive(game.archive, game.os.files, game.io);
            loadTopTen(game.archive, game.io, n);
            showTopTen(challenge, n);
            drawMainMenu(game);
            return;
        }
        case 10:
            flashKeyBox(game, "F10");
            showHelpPages(game.io, game.speaker);
            drawMainMenu(game);
            return;
        default:
            warble(game.speaker, 1000);
    }
}

// A press on an F-key box or its label acts as that key; anywhere else it does nothing.
void dispatchMenuInput(Game& game, const InputEvent& input) {
    if (const auto* key = std::get_if<KeyPress>(&input)) return dispatchMenuKey(game, *key);
    // An event that is no key press must hold a MousePress here; with a third kind in the variant
    // std::get would throw.
    const auto& press = std::get<MousePress>(input);
    if (press.button != 1) return;
    if (int k = functionKeyAt(press.row, press.column)) dispatchMenuKey(game, keyF(k));
}

}  // namespace

// The ten boxes are built on the first call and kept until the program ends, so the returned
// reference stays valid. k must be 1 to 10, as the index is not checked.
const ScreenBlock& keyBoxBlock(int k) {
    static const std::array<ScreenBlock, 10> boxes = [] {
        std::array<ScreenBlock, 10> all;
        for (int i = 1; i <= 10; ++i) all[i - 1] = makeKeyBox(i);
        return all;
    }();
    return boxes[k - 1];
}

const ScreenBlock& mainMenuBlock() {
    static const ScreenBlock menu = makeMainMenu();
    return menu;
}

void flashKeyBox(Game& game, const std::string& keyName) {
    // Stays 0 for a name outside "F1" to "F10"; the warble then takes the place of a box, which
    // keeps keyBoxBlock from being called with 0.
    int k = 0;
    for (int i = 1; i <= 10; ++i) {
        if (keyName == "F" + std::to_string(i)) k = i;
    }
    {
        // The highlight mode lasts for this block only. The block has to close before the box is
        // shown again below, or the box would be drawn in the highlight colours a second time.
        Restore highlighted(game.console.globalMapMode, true);
        if (k == 0) {
            warble(game.speaker, 1000);
        } else {
            showBlock(game.console, keyBoxBlock(k));
        }
        waitSeconds(game.io, 0.5);
    }
    if (k == 0) {
        warble(game.speaker, 1000);
    } else {
        showBlock(game.console, keyBoxBlock(k));
    }
}

void drawMainMenu(Game& game) {
    waitMusicDone(game.speaker);
    if (game.sound.soundOn) {
        playMusic(game.speaker, "MBML");
        // A falling sweep of 31 tones, from 1600 down to 100 in steps of 50.
        for (int hertz = 1600; hertz >= 100; hertz -= 50) tone(game.speaker, hertz, 0.65);
    }
    {
        // The menu is drawn on the off-screen target, and the block ends so that the former target
        // is back before the transition slides the picture in.
        Restore offScreen(game.console.target, Target::offScreen);
        showBlock(game.console, mainMenuBlock());
    }
    slideInTransition(game.io);
}

void mainMenu(Game& game) {
    installIdleHandler(game.events, [&speaker = game.speaker] { playTune(speaker, 5, "MBMN"); });
    drawMainMenu(game);
    // For a draw from 0 up to but not including 1, the cast cuts the product to 0, 1 or 2, so the
    // tune is 5, 6 or 7: a draw of 0.5 gives 1 + 5 = 6.
    playTune(game.speaker, static_cast<int>(game.os.random.next() * 3) + 5, "MBMN");
    TakingPresses onTheMenu(game.console, true);
    for (;;) {
        // Enabled on each pass because the branch below turns the timer off for the time an
        // activity runs.
        enableIdleTimer(game.io);
        if (auto input = pollInput(game.io)) {
            disableIdleTimer(game.events);
            // Presses made while the key's activity runs are on other screens, or on a menu
            // that is busy; they are dropped, and the menu takes presses again once it is back.
            TakingPresses busy(game.console, false);
            dispatchMenuInput(game, *input);
        } else {
            idle(game.io);
        }
        // Moves counted by the last activity must not carry over into the next one.
        game.moves.moveCount = 0;
    }
}

}  // namespace tessix
