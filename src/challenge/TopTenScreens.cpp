/*
 * Takes a finished result from its score to a row in the table on the screen. enterScore tests it
 * against the table in memory, asks for the name, lets takePlace settle the matter in the file,
 * and copies the outcome into ctx.archive. showTopTen draws from that same state, with newRank
 * picking the row to highlight. The messages of a failed claim hold the screen for three seconds,
 * whereas showLockWait returns at once because it is called from inside the waiting loop.
 */
#include "challenge/TopTenScreens.h"

#include <algorithm>
#include <cctype>

#include "challenge/Archive.h"
#include "challenge/BestSolutions.h"
#include "challenge/LockWait.h"
#include "challenge/SharedArchive.h"
#include "console/Failure.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "display/SidePanel.h"
#include "formats/TopTen.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int red = 4;
constexpr int brown = 6;
// In these attribute bytes the high digit is the background and the low one the text: 0x6F is 15
// on brown, matching the rows printed later, and 0x47 lies on red.
constexpr std::uint8_t tableColour = 0x6F;
constexpr std::uint8_t shadowColour = 0x08;
constexpr std::uint8_t screenColour = 0x47;
constexpr int tableRow = 3;
constexpr int tableColumn = 22;
constexpr int tableWidth = 34;
constexpr int tableHeight = 21;

// The text of a whole number right-aligned in a field, as the table's columns print it.
std::string rightAligned(long value, std::size_t width) {
    std::string text = std::to_string(value);
    // A value wider than its field is printed whole and pushes the rest of the line to the right.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

bool isNameKey(const KeyPress& key) {
    const std::uint8_t c = key.plainCharacter();
    // The bound keeps out bytes from 128 up, whatever the C locale counts as letters.
    return c < 128 && std::isalnum(c);
}

// The box with its shadow, on the red of the screen around it.
ScreenBlock tableFrame() {
    // Two columns and one row larger than the box, to make room for the shadow on the right and
    // below.
    ScreenBlock block(tableRow, tableColumn, tableWidth + 2, tableHeight + 1, ' ', tableColour);
    drawDoubleBox(block, 1, 1, tableWidth, tableHeight, tableColour);
    forEachShadowCell(1, 1, tableWidth, tableHeight, 2,
                      [&](int r, int c) { block.colourAt(r, c) = shadowColour; });
    // The shadow is offset, so two corners of the block belong to neither box nor shadow: columns
    // 35 and 36 of the first row, and columns 1 and 2 of the last. They take the screen's colour.
    for (int c : {tableWidth + 1, tableWidth + 2}) block.colourAt(1, c) = screenColour;
    for (int c : {1, 2}) block.colourAt(tableHeight + 1, c) = screenColour;
    return block;
}

}  // namespace

std::string topTenLine(int place, const TopTenEntry& entry) {
    // The score holds the moves in thousands and the efficiency in the rest: 85097 prints as 85
    // moves @ 97%.
    return rightAligned(place, 2) + "  " + entry.name + " => " +
           rightAligned(entry.score / 1000, 5) + " @ " + rightAligned(entry.score % 1000, 3) + "%";
}

std::string topTenThresholdLine(const TopTenEntry& tenth) {
    std::string moves = "     " + std::to_string(tenth.score / 1000);
    // Keeps the last five characters, so 85 moves become three blanks and "85". The efficiency is
    // not padded here, unlike in topTenLine.
    return "Top 10=" + moves.substr(moves.size() - 5) + " @ " + std::to_string(tenth.score % 1000) +
           "%";
}

void enterScore(ChallengeContext& ctx) {
    const MoveRecord& moves = ctx.play.moves;
    std::int32_t newScore = topTenScore(moves.moveCount, moves.efficiency);
    // Cleared first, so that a result without a place leaves no row highlighted from an earlier
    // game.
    ctx.archive.newRank = 0;
    // A first test on the table in memory, which spares the player the name question when the
    // result is too weak. Passing it promises nothing yet.
    if (topTenPlace(ctx.archive.topTen, newScore) == 0) return sayNoPlace(ctx);
    std::string playerName = askPlayerName(ctx);

    // The table may have changed while the name was typed: the place is taken in the table as
    // it stands in the file now.
    const int n = ctx.board().boardSize;
    // The lambda refers to local variables, so the claim must not outlive this call.
    PlaceClaim claim{ctx.archive.archiveBase, n, ctx.challengeBoard, {playerName, newScore}, [&] {
                         return bestRecordOf(ctx, playerName, newScore);
                     }};
    std::string waitedFor;
    LockTaker take =
        lockTakerOnScreen(ctx.io(), ctx.files, [&](bool shown, const std::string& name) {
            waitedFor = name;
            showLockWait(ctx, shown, name);
        });
    PlaceOutcome outcome = takePlace(ctx.files, claim, take);
    checkArchiveRead({outcome.fault, outcome.error, {}}, ctx.io());
    // A given-up wait and a renewed puzzle also leave the place at 0, so both are handled before
    // the test that says "Try Again".
    if (outcome.fault == ArchiveFault::notWaited) return sayPlaceNotWritten(ctx, waitedFor);
    if (outcome.corruptTable) corruptArchive(ctx.io());
    if (outcome.renewedMeanwhile) return sayRenewedMeanwhile(ctx);
    if (outcome.place == 0) return sayNoPlace(ctx);
    // This may include places that other players took while the name was being typed.
    ctx.archive.topTen = outcome.table;
    storeTopTen(ctx.archive, n);
    ctx.archive.newRank = outcome.place;
    if (outcome.place == 1) playTune(ctx.speaker(), 4);
    // The place is kept; the file that could not take the solution is named.
    if (outcome.bestError != 0) throw RunTimeError{outcome.bestError, bestFileName(n)};
}

void sayNoPlace(ChallengeContext& ctx) {
    tone(ctx.speaker(), 350, 2);
    tone(ctx.speaker(), 300, 4);
    // With 18 characters this covers the 13 of "Your name is?", so nothing of that prompt remains.
    printText(ctx.console(), 18, messageColumn, "Sorry...Try Again!");
    waitSeconds(ctx.io(), 3);
}

void showLockWait(ChallengeContext& ctx, bool shown, const std::string& name) {
    const std::vector<std::string> lines = {"Waiting For", name + ", Locked", "By Another Program.",
                                            "[Esc] Gives Up."};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int row = lockWaitRow + static_cast<int>(k);
        // Each row is blanked first: with shown false that is the whole job, and otherwise no rest
        // of an earlier text stays behind.
        printText(ctx.console(), row, messageColumn, std::string(20, ' '));
        // Cut to the 20 columns that get blanked, so that a long file name leaves nothing behind.
        // "ARCHIVE.TSX, Locked" has 19 and fits.
        if (shown) printText(ctx.console(), row, messageColumn, lines[k].substr(0, 20));
    }
}

void sayPlaceNotWritten(ChallengeContext& ctx, const std::string& name) {
    tone(ctx.speaker(), 350, 2);
    tone(ctx.speaker(), 300, 4);
    const std::vector<std::string> lines = {"Place Not Written:", name + " Is",
                                            "Locked Elsewhere."};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int row = 18 + static_cast<int>(k);
        printText(ctx.console(), row, messageColumn, std::string(20, ' '));
        printText(ctx.console(), row, messageColumn, lines[k]);
    }
    waitSeconds(ctx.io(), 3);
}

void sayRenewedMeanwhile(ChallengeContext& ctx) {
    tone(ctx.speaker(), 350, 2);
    tone(ctx.speaker(), 300, 4);
    printText(ctx.console(), 18, messageColumn, std::string(20, ' '));
    printText(ctx.console(), 18, messageColumn, "Puzzle Was Renewed!");
    printText(ctx.console(), 19, messageColumn, std::string(20, ' '));
    printText(ctx.console(), 19, messageColumn, "Try The New One!");
    waitSeconds(ctx.io(), 3);
}

std::string askPlayerName(ChallengeContext& ctx) {
    ConsoleState& console = ctx.console();
    waitMusicDone(ctx.speaker());
    tone(ctx.speaker(), 1000, 1);
    tone(ctx.speaker(), 1500, 1);
    printText(console, 18, messageColumn, "Your name is?");
    for (;;) {
        printText(console, 19, messageColumn, std::string(20, ' '));
        printText(console, 20, messageColumn, std::string(20, ' '));
        std::string name = readPlayerName(ctx, 8);
        // With the name at 8 characters the line comes to 19, within the 20 blanked above.
        printText(console, 20, messageColumn, "That's " + name + "[Y]?");
        const KeyPress answer = waitKey(ctx.io());
        // Any other key, Enter included, starts over with an empty name.
        if (answer == keyChar('Y') || answer == keyChar('y')) return name;
    }
}

// Each branch sets p with the loop's own ++p in mind, which runs after it. Filling the last
// position ends the entry without Enter, so a slip there can only be put right by refusing the
// name in askPlayerName.
std::string readPlayerName(ChallengeContext& ctx, int length) {
    std::string buffer(static_cast<std::size_t>(length), ' ');
    // p is the 1-based position of the next character; the entry ends past the last one.
    for (int p = 1; p <= length; ++p) {
        const KeyPress key = waitKey(ctx.io());
        if (isNameKey(key)) {
            buffer[static_cast<std::size_t>(p - 1)] = static_cast<char>(key.character);
        } else if (key == keyEnter) {
            // The ++p then ends the loop, and positions not yet typed stay blank. Enter as the
            // first key therefore gives an all-blank name.
            p = length;
        } else if ((key == keyBackspace && p < 2) || key == keyEsc) {
            // Esc, or a backspace with nothing to delete, empties the entry, and ++p leads back to
            // position 1.
            p = 0;
            buffer.assign(static_cast<std::size_t>(length), ' ');
            bell(ctx.io());
        } else if (key == keyBackspace) {
            // After three characters p is 4: it drops to 2, index 2 (the third character) is
            // blanked, and ++p makes 3 the next position.
            p -= 2;
            buffer[static_cast<std::size_t>(p)] = ' ';
        } else {
            // Cancels the ++p, so a refused key leaves the position where it was.
            --p;
            warble(ctx.speaker(), 1000);
        }
        printText(ctx.console(), 19, messageColumn, buffer);
    }
    return buffer;
}

void showTopTen(ChallengeContext& ctx, int n) {
    ConsoleState& console = ctx.console();
    setColours(console, console.textFg, red);
    clearScreen(console);
    if (ctx.speaker().sound.soundOn) playTune(ctx.speaker(), 2, "MBMN");
    printAt(console, console.textFg, red, 2, 23,
            "Top 10 for TESSIX Challenge " + std::to_string(n) + "!");
    // Built on the first call and reused, as nothing in it depends on the size or the table.
    static const ScreenBlock frame = tableFrame();
    showBlock(console, frame);
    for (int i = 1; i <= 10; ++i) {
        // 31 is the 15 of the other rows plus 16, which makes the text blink. A newRank of 0
        // matches no row.
        int fg = i == ctx.archive.newRank ? 31 : 15;
        // Every second row: place 1 lands on row 4 and place 10 on row 22, inside the box that
        // spans rows 3 to 23.
        printAt(console, fg, brown, 2 * i + 2, 25,
                topTenLine(i, ctx.archive.topTen[static_cast<std::size_t>(i - 1)]));
    }
    printAt(console, console.textFg, red, 25, 5, "Press Any Key To Continue...");
    waitMusicDone(ctx.speaker());
    waitPress(ctx.io());
}

}  // namespace tessix
