#include "challenge/Renewal.h"

#include <algorithm>
#include <functional>
#include <string>

#include "challenge/Archive.h"
#include "challenge/SharedArchive.h"
#include "console/Console.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "formats/TopTen.h"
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

// Silent bursts take nanoseconds, so the clock is read only every few dozen of them and the
// keyboard (which also brings the terminal up to date) only every lookInterval: an X is still
// answered far sooner than a player can tell.
constexpr double lookInterval = 0.01;
constexpr int burstsPerClockReading = 32;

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

}  // namespace

void renewOrStore(ChallengeContext& ctx, int n) {
    // Decided on the table as it stands in the file now, which already holds the new place.
    const std::string played = ctx.board().challengeBoard;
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
    Board& board = ctx.board();
    board.boardSize = n;
    const std::string old = readPuzzle(ctx.archive, n);
    board.challengeBoard = old;
    generateChallenge(ctx);
    // No lock is held while the new puzzle is made, which the player may take minutes to watch:
    // it goes in only if the old puzzle is still there and its table still calls for it.
    RenewalOutcome outcome =
        renewChallenge(ctx.files, ctx.archive.archiveBase, n, old, board.challengeBoard);
    checkArchiveRead({outcome.fault, outcome.error, {}}, ctx.io());
    if (outcome.renewed) {
        writePuzzle(ctx.archive, n, board.challengeBoard);
        bumpRenewalCounter(ctx.archive, n);
        clearTopTen(ctx.archive, n);
    }
    printAt(console, console.textFg, topTenBackground, messageRow, messageColumn,
            std::string(messageWidth, ' '));
    waitMusicDone(ctx.speaker());
}

void generateChallenge(ChallengeContext& ctx) {
    Board& board = ctx.board();
    Speaker& speaker = ctx.speaker();
    RandomSource& random = ctx.play.random;
    Io& io = ctx.io();
    setUpBoard(board, PuzzleKind::challenge);
    board.lastScrambleMove.reset();

    const int target = 5000 + 250 * static_cast<int>(random.next() * 30);
    const bool soundOn = speaker.sound.soundOn;
    bool stop = false;
    // With sound on every move waits for its note, and an X ends the wait; the moves left in the
    // burst are made without their notes.
    const std::function<void(int)> sounded = [&](int tile) {
        if (!stop) stop = soundTileNote(io, speaker, tile);
    };
    const std::function<void(int)> silent;

    MonoTime nextLook = 0;
    int burstsSinceClock = 0;
    for (int renewalRounds = 1;; ++renewalRounds) {
        if (queuedNotes(speaker) == 0) {
            playTune(speaker, static_cast<int>(random.next() * 7) + 1, "MBMNP1");
        }
        scrambleBurst(board, random, soundOn ? sounded : silent);
        if (renewalRounds > target || stop) break;
        // The first burst looks at once, so that an X typed ahead stops the renewal right there.
        bool readClock =
            soundOn || renewalRounds == 1 || ++burstsSinceClock >= burstsPerClockReading;
        if (!readClock) continue;
        burstsSinceClock = 0;
        MonoTime now = io.clock.now();
        if (!soundOn && now < nextLook) continue;
        nextLook = now + lookInterval;
        if (stopKeyWaiting(io)) break;
    }
    board.challengeBoard = boardToString(board);
}

}  // namespace tessix
