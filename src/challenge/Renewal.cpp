#include "challenge/Renewal.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "challenge/Archive.h"
#include "challenge/LockWait.h"
#include "challenge/SharedArchive.h"
#include "console/Console.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "formats/TopTen.h"
#include "play/ScrambleLoop.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"
#include "sound/Sound.h"
#include "sound/Speaker.h"

namespace tessix {

namespace {

constexpr int messageRow = 25;
constexpr int messageColumn = 5;
constexpr int messageWidth = 74;
constexpr int topTenBackground = 4;  // red, under the top-ten display

bool isStopKey(const KeyPress& key) {
    return key == keyChar('X') || key == keyChar('x');
}

// Drops waiting keys up to an X; true when one came.
bool stopKeyWaiting(Io& io) {
    while (auto key = pollKey(io)) {
        if (isStopKey(*key)) return true;
    }
    return false;
}

// A renewal follows a solved challenge: its notes sound as the finishing notes before it did.
constexpr std::string_view renewalNotePrefix = "MFMSL6";

// A tile's note in the foreground, waited for as every foreground note is, except that an X ends
// the wait: behind the background tune the note may have seconds to wait for its turn. True when
// the X came.
bool soundTileNote(Io& io, Speaker& speaker, int tileValue) {
    double seconds = speaker.player.play(tileNote(tileValue, renewalNotePrefix));
    const MonoTime end = io.clock.now() + seconds;
    for (;;) {
        if (stopKeyWaiting(io)) return true;
        if (io.clock.now() >= end) return false;
        MonoTime wake = end;
        if (auto event = nextEventDeadline(io.events)) wake = std::min(wake, *event);
        idleUntil(io, wake);
    }
}

// target + 1 bursts, or fewer when an X comes; each time the background music has ended a tune
// starts again, whatever the sound setting.
struct RenewalSteps {
    Io& io;
    Speaker& speaker;
    RandomSource& random;
    const bool sounding;  // the setting as the renewal started
    std::int64_t maxBursts;
    static constexpr bool burstFirst = true;

    bool soundOn() const { return sounding; }
    // With sound on every move waits for its note, and an X ends the wait.
    bool note(int tile) { return soundTileNote(io, speaker, tile); }
    void beforeBurst() {
        if (queuedNotes(speaker) == 0) {
            playTune(speaker, static_cast<int>(random.next() * 7) + 1, "MBMNP1");
        }
    }
    ScrambleLook look() { return stopKeyWaiting(io) ? ScrambleLook::stop : ScrambleLook::goOn; }
};

}  // namespace

void renewOrStore(ChallengeContext& ctx, int n) {
    // Decided on the table as it stands in the file now, which already holds the new place.
    const std::string played = ctx.challengeBoard;
    readArchive(ctx.archive, ctx.files, ctx.io());
    if (renewalDue(ctx.archive.archiveImage, ctx.archive.archiveBase, n, played)) {
        createChallenge(ctx, n);
        readArchive(ctx.archive, ctx.files, ctx.io());
    }
    ctx.play.moves.moveCount = 0;
}

void createChallenge(ChallengeContext& ctx, int n) {
    ConsoleState& console = ctx.console();
    printText(console, messageRow, messageColumn,
              "Please wait while I create a new Challenge Puzzle for you...");
    const std::string old = readPuzzle(ctx.archive, n);
    ctx.challengeBoard = old;
    generateChallenge(ctx, n);
    // No lock is held while the new puzzle is made, which the player may take minutes to watch:
    // it goes in only if the old puzzle is still there and its table still calls for it.
    // A lock another program holds is waited for on this line, until Esc gives the renewal up.
    LockTaker take =
        lockTakerOnScreen(ctx.io(), ctx.files, [&](bool shown, const std::string& name) {
            printText(console, messageRow, messageColumn, std::string(messageWidth, ' '));
            printText(console, messageRow, messageColumn,
                      shown
                          ? "Waiting for " + name + ", locked by another program... [Esc] gives up."
                          : "Please wait while I create a new Challenge Puzzle for you...");
        });
    RenewalOutcome outcome =
        renewChallenge(ctx.files, ctx.archive.archiveBase, n, old, ctx.challengeBoard, take);
    checkArchiveRead({outcome.fault, outcome.error, {}}, ctx.io());
    if (outcome.fault == ArchiveFault::notWaited) {
        printText(console, messageRow, messageColumn, std::string(messageWidth, ' '));
        printText(
            console, messageRow, messageColumn,
            "The new puzzle was not written: " + std::string(archiveFileName) + " stayed locked.");
        waitSeconds(ctx.io(), 3);
    }
    if (outcome.renewed) {
        writePuzzle(ctx.archive, n, ctx.challengeBoard);
        bumpRenewalCounter(ctx.archive, n);
        clearTopTen(ctx.archive, n);
    }
    printAt(console, console.textFg, topTenBackground, messageRow, messageColumn,
            std::string(messageWidth, ' '));
    waitMusicDone(ctx.speaker());
}

void generateChallenge(ChallengeContext& ctx, int n) {
    Board& board = ctx.board();
    RandomSource& random = ctx.play.random;
    board = storedBoard(n, ctx.challengeBoard);
    const int target = 5000 + 250 * static_cast<int>(random.next() * 30);
    RenewalSteps steps{ctx.io(), ctx.speaker(), random, ctx.speaker().sound.soundOn, target + 1};
    runScramble(ctx.io().clock, board, random, steps);
    ctx.challengeBoard = boardToString(board);
}

}  // namespace tessix
