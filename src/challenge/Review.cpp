/*
 * Finds the recorded solution of a puzzle in the best file of the board's size, and tells the
 * player whose it is or why there is none. reviewAllowed is a plain test on the top-ten table and
 * the move count, while loadBestSolution does the reading, the search and the messages. A record
 * that is accepted ends in showSolutionScore, which fills rows 18 to 20; the notices before it use
 * row 20 alone and blank it again.
 */
#include "challenge/Review.h"

#include <cstdio>

#include "console/Input.h"
#include "console/Keys.h"
#include "display/SidePanel.h"
#include "formats/TimeStamp.h"
#include "sound/Sound.h"

namespace tessix {

namespace {

constexpr int messageRow = 20;

void blankMessage(ConsoleState& console) {
    printText(console, messageRow, messageColumn, std::string(20, ' '));
}

// Either sign marks a free place: the filler name, or a move count of 32767, since a score is
// divided by 1000 to get its moves (32767000 / 1000 = 32767).
bool isEmptyPlace(const TopTenEntry& entry) {
    return entry.name == "NO NAME " || entry.score / 1000 == 32767;
}

// Offered when the record was not verified elsewhere; true when the player takes it.
bool viewAnyway(PlayContext& ctx) {
    ConsoleState& console = ctx.console();
    printText(console, messageRow, messageColumn, "Not Checked...");
    waitSeconds(ctx.io, 3);
    // The question is shorter than the notice before it.
    blankMessage(console);
    printText(console, messageRow, messageColumn, "View Anyway?");
    const KeyPress key = waitKey(ctx.io);
    blankMessage(console);
    return key == keyChar('Y') || key == keyChar('y');
}

}  // namespace

bool reviewAllowed(const ArchiveState& archive, const MoveRecord& moves) {
    return !isEmptyPlace(archive.topTen[0]) && !isEmptyPlace(archive.topTen[9]) &&
           moves.moveCount == 0;
}

std::optional<BestRecord> loadBestSolution(PlayContext& ctx, Files& files,
                                           const std::string& puzzle) {
    ConsoleState& console = ctx.console();
    const int n = ctx.board.boardSize;
    const std::string name = bestFileName(n);
    // Asking for one byte past the limit lets the size test below tell an oversized file from one
    // of exactly the permitted length.
    ReadResult file = files.read(name, maxBestFileBytes + 1);
    if (file.error != 0 || file.bytes.size() > maxBestFileBytes) {
        warble(ctx.speaker, 1000);
        printText(console, messageRow, messageColumn, ("No " + name + "?!!     ").substr(0, 20));
        waitSeconds(ctx.io, 3);
        blankMessage(console);
        return std::nullopt;
    }
    for (const BestFileSegment& segment : readBestFile(file.bytes, n)) {
        const std::optional<BestRecord>& record = segment.record;
        // Segments without a record are passed over. A record the player declines does not end the
        // search either, so a later one for the same puzzle can still be offered.
        if (!record || record->puzzle != puzzle) continue;
        if (record->verified() || viewAnyway(ctx)) {
            showSolutionScore(console, *record);
            return record;
        }
    }
    printText(console, messageRow, messageColumn, "No Solution Found!");
    waitSeconds(ctx.io, 3);
    blankMessage(console);
    return std::nullopt;
}

std::string solutionDateLine(double timeStamp) {
    auto time = splitTimeStamp(timeStamp);
    if (!time) return " at";
    char text[24];
    // Month 3, day 7, year 1994 gives " 3-07-1994 at": the month is not padded.
    std::snprintf(text, sizeof text, " %d-%02d-%04d at", time->month, time->day, time->year);
    return text;
}

std::string solutionTimeLine(double timeStamp) {
    auto time = splitTimeStamp(timeStamp);
    if (!time) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time->hour, time->minute, time->second);
    return text;
}

void showSolutionScore(ConsoleState& console, const BestRecord& record) {
    std::string name = record.name;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    printText(console, 18, messageColumn, name + "'s Score on");
    printText(console, 19, messageColumn, solutionDateLine(record.timeStamp));
    printText(console, 20, messageColumn, solutionTimeLine(record.timeStamp));
}

}  // namespace tessix
