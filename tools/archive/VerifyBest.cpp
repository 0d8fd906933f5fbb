// tessix-archive verify: the check that earns a best-file record its verified mark. Every record's
// moves are replayed on its own puzzle by the game's board model.
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ArchiveTool.h"
#include "SolveCommand.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "platform/files/DirectoryFiles.h"
#include "puzzle/MovePacking.h"
#include "puzzle/Moves.h"
#include "puzzle/Scramble.h"
#include "puzzle/SetUp.h"

namespace tessix::archivetool {

namespace {

struct Arguments {
    bool mark = false;
    std::string bestFile;
    std::string archive;
    bool archiveNamed = false;  // on the command line, not the one beside the best file
};

std::optional<Arguments> parseArguments(const std::vector<std::string>& args) {
    Arguments parsed;
    std::vector<std::string> files;
    for (std::size_t k = 1; k < args.size(); ++k) {
        if (args[k] == "--mark") {
            parsed.mark = true;
        } else if (!args[k].empty() && args[k][0] == '-') {
            return std::nullopt;
        } else {
            files.push_back(args[k]);
        }
    }
    if (files.empty() || files.size() > 2) return std::nullopt;
    parsed.bestFile = files[0];
    if (files.size() == 2) {
        parsed.archive = files[1];
        parsed.archiveNamed = true;
    } else {
        std::size_t slash = files[0].rfind('/');
        parsed.archive = slash == std::string::npos
                             ? archiveFileName
                             : files[0].substr(0, slash + 1) + archiveFileName;
    }
    return parsed;
}

// What the replay of one record shows.
struct Verdict {
    bool solves = false;
    std::int32_t replayedMoves = 0;
    bool corrupt = false;  // the packed moves hold a character that is no move code
};

// Unpacks the moves, plays them on a board set up from the record's own puzzle, and judges the end
// position. With corrupt moves nothing is played, so solves stays false and the count 0.
Verdict replay(const BestRecord& record, int n) {
    Verdict verdict;
    auto letters = unpackMoves(record.packedMoves);
    if (!letters) {
        verdict.corrupt = true;
        return verdict;
    }
    Board board = storedBoard(n, record.puzzle);
    MoveRecord moves;
    replayMoves(board, moves, *letters);
    verdict.replayedMoves = moves.moveCount;
    // A solved end board is not enough: the starting puzzle must be a proper permutation as well.
    verdict.solves = isPermutation(record.puzzle, n) && isSolved(board);
    return verdict;
}

// "the current challenge of archive 1" and the like, or that it is none.
std::string currentness(const std::string& puzzle, int n,
                        const std::optional<std::vector<std::uint8_t>>& archive) {
    // The reads below use fixed offsets, so the size must match exactly. The caller reads up to
    // one byte more than archiveSize, which lets an oversized file show itself here.
    if (!archive || archive->size() != static_cast<std::size_t>(archiveSize)) {
        return "no archive to compare with";
    }
    for (int half : {0, 1}) {
        // The file holds two archives back to back, the second starting at halfArchiveSize, with
        // the puzzle of a size at the same place in each.
        const std::uint8_t* stored = archive->data() + half * halfArchiveSize + puzzleOffset(n);
        if (std::string(stored, stored + n * n) == puzzle) {
            return "the current size-" + std::to_string(n) + " challenge of archive " +
                   std::to_string(half + 1);
        }
    }
    return "no longer a current challenge";
}

struct MarkOutcome {
    std::string error;  // empty when the file was marked or needed no change
    bool written = false;
    int changedMeanwhile = 0;  // records that are not the bytes replayed
};

// Under the file's lock, the file as it is now gets the marks of the verdicts: a game may have
// saved a first place since the file was read, and that stays as it was written.
MarkOutcome markVerdicts(FileArg& best, int n, const std::map<std::string, bool>& verdicts,
                         std::ostream& err) {
    MarkOutcome outcome;
    // A games folder's file is marked in place, through its journal and under its lock.
    Files* files = &best.files;
    std::string name = best.name;
    std::unique_ptr<GamesFolderFiles> shared;
    std::unique_ptr<FileHold> hold;
    if (best.shared) {
        shared = openSharedForChange(*best.shared, best.path, err);
        if (!shared) {
            outcome.error = "the games folder's lock cannot be had here";
            return outcome;
        }
        files = shared.get();
        name = best.shared->name;
        LockResult lock = shared->lock(name);
        if (lock.error != 0) {
            outcome.error = "its lock could not be taken: error code " + std::to_string(lock.error);
            return outcome;
        }
        hold = std::move(lock.hold);
    } else {
        std::unique_ptr<FileLock> lock = best.files.lockFile(best.name);
        if (!lock->held()) {
            outcome.error = "its lock could not be taken: " + faultText(lock->fault());
            return outcome;
        }
        hold = std::move(lock);
    }
    ReadResult now = files->read(name, maxBestFileBytes + 1);
    if (now.error != 0 || now.bytes.size() > maxBestFileBytes) {
        outcome.error = "it could not be read again, error code " + std::to_string(now.error);
        return outcome;
    }
    std::vector<std::uint8_t> marked = now.bytes;
    for (const BestFileSegment& segment : readBestFile(now.bytes, n)) {
        if (!segment.record) continue;
        auto first = now.bytes.begin() + static_cast<std::ptrdiff_t>(segment.offset);
        const std::string rest(first + 1, first + static_cast<std::ptrdiff_t>(segment.length));
        auto verdict = verdicts.find(rest);
        if (verdict == verdicts.end()) {
            ++outcome.changedMeanwhile;
            continue;
        }
        marked[segment.offset] = verdict->second ? bestMarkVerified : bestMarkWritten;
    }
    if (marked == now.bytes) return outcome;
    if (int error = files->replace(name, marked); error != 0) {
        outcome.error = "error code " + std::to_string(error);
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

// The archive whose puzzles the records are compared with. Only the default one beside the best
// file may be missing; anything else that keeps it from being read ends the command, which
// would otherwise say that every record holds without the comparison it was asked for.
bool readArchiveToCompare(const Arguments& parsed,
                          std::optional<std::vector<std::uint8_t>>& archive, std::ostream& err) {
    FileArg place = locate(parsed.archive);
    FileContent content = place.load(archiveSize + 1);
    if (content.fault == FileFault::notFound && !parsed.archiveNamed) return true;
    if (content.fault != FileFault::none) {
        err << "tessix-archive: cannot read the archive " << place.path << ": "
            << errorText(content.fault) << ".\n";
        return false;
    }
    if (content.length != static_cast<std::uint64_t>(archiveSize)) {
        err << "tessix-archive: " << place.path << " is " << content.length
            << " bytes long, but an archive is exactly 960 bytes, so the records cannot be "
               "compared with it.\nRun 'tessix-archive check "
            << place.path << "' for details.\n";
        return false;
    }
    archive = std::move(content.bytes);
    return true;
}

// Bytes outside printable ASCII become '?', so a damaged name cannot send control characters to
// the terminal. Bytes above 127 fail the test whether char is signed or not.
std::string nameOf(const std::string& name) {
    std::string shown;
    for (char ch : name) shown += ch >= 32 && ch < 127 ? ch : '?';
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    return shown.empty() ? "(no name)" : shown;
}

}  // namespace

// Besides printing a line for each segment, this rebuilds the file in result.marked with only the
// marks changed, and keeps the verdicts by record for markVerdicts. The caller compares marked
// with the file, so the segments have to cover it in order without gaps.
Verification verifyRecords(const std::vector<std::uint8_t>& file, int n,
                           const std::optional<std::vector<std::uint8_t>>& archive,
                           const Optimum& optimum, std::ostream& out) {
    Verification result;
    for (const BestFileSegment& segment : readBestFile(file, n)) {
        auto first = file.begin() + static_cast<std::ptrdiff_t>(segment.offset);
        std::vector<std::uint8_t> bytes(first, first + static_cast<std::ptrdiff_t>(segment.length));
        if (!segment.record) {
            // One damaged stretch is enough to fail the whole file, even if all its records hold.
            result.allHold = false;
            out << "bytes " << segment.offset << " to " << segment.offset + segment.length - 1
                << ": no record (damaged at byte " << segment.damageOffset
                << "); left as they are\n";
            result.marked.insert(result.marked.end(), bytes.begin(), bytes.end());
            continue;
        }
        const BestRecord& record = *segment.record;
        Verdict verdict = replay(record, n);
        std::int32_t scoreMoves = static_cast<std::int32_t>(record.score / 1000);
        // A record holds when its moves solve the puzzle and their number is the one in the score:
        // a score of 52097 needs 52 replayed moves. The efficiency part, 97, is not checked.
        bool holds = verdict.solves && verdict.replayedMoves == scoreMoves;
        result.allHold = result.allHold && holds;
        // The optimum first: finding it may build the solver's tables, with a progress line on
        // standard error that must not land inside this record's line.
        std::string optimumText;
        // Asked only for a replay that solves, as the distance from the optimum means nothing
        // otherwise, and only at size 4. A caller may pass an empty optimum to skip it.
        if (verdict.solves && n == 4 && optimum) {
            auto best = optimum(reinterpret_cast<const std::uint8_t*>(record.puzzle.data()), n);
            if (best) {
                // A replay of 55 moves with an optimum of 52 gives ", 3 above the optimum of 52".
                int above = verdict.replayedMoves - *best;
                optimumText = above == 0 ? ", the optimum"
                                         : ", " + std::to_string(above) + " above the optimum of " +
                                               std::to_string(*best);
            }
        }
        // The count rises as it is printed, so the first record is 1 and damaged stretches take no
        // number.
        out << "record " << ++result.records << " at byte " << segment.offset << ", "
            << nameOf(record.name) << (record.verified() ? " (marked verified)" : "") << ": ";
        if (verdict.corrupt) {
            out << "its moves hold a character that is no move code";
        } else {
            out << (verdict.solves ? "solves its puzzle" : "does NOT solve its puzzle") << " in "
                << verdict.replayedMoves << " moves, the score says " << scoreMoves;
        }
        out << optimumText;
        out << "; " << currentness(record.puzzle, n, archive) << " -> "
            << (holds ? "holds" : "FAILS") << "\n";
        // The key skips the mark just as markVerdicts does, and the two must stay alike. Identical
        // records share one entry, which does no harm because the verdict depends only on the
        // bytes in the key and the size.
        result.verdicts[std::string(bytes.begin() + 1, bytes.end())] = holds;
        // The mark is set after the key is taken, and a record that fails loses a verified mark it
        // had.
        bytes[0] = holds ? bestMarkVerified : bestMarkWritten;
        result.marked.insert(result.marked.end(), bytes.begin(), bytes.end());
    }
    return result;
}

int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto parsed = parseArguments(args);
    if (!parsed) {
        err << "tessix-archive: verify takes [--mark] BESTFILE [ARCHIVE].\n";
        return statusUsage;
    }
    FileArg best = locate(parsed->bestFile);
    auto file = loadBestFile(best, err);
    if (!file) return statusFailed;
    std::optional<int> size = bestFileSizeFromName(best.name);
    if (!size) size = bestFileSizeFromContent(*file);
    if (!size && !file->empty()) {
        err << "tessix-archive: cannot tell the puzzle size of " << parsed->bestFile
            << "; name it ARC4BEST.TSX, ARC5BEST.TSX or ARC6BEST.TSX.\n";
        return statusFailed;
    }
    std::optional<std::vector<std::uint8_t>> archive;
    if (!readArchiveToCompare(*parsed, archive, err)) return statusFailed;

    ParFinder pars(err);
    // An empty file holds no record of any size.
    Verification verified = verifyRecords(
        *file, size.value_or(4), archive,
        [&](const std::uint8_t* puzzle, int n) { return pars.optimum(puzzle, n); }, out);
    if (verified.records == 0) out << parsed->bestFile << " holds no record.\n";

    if (parsed->mark && verified.marked != *file) {
        MarkOutcome marked = markVerdicts(best, size.value_or(4), verified.verdicts, err);
        if (!marked.error.empty()) {
            err << "tessix-archive: could not rewrite " << parsed->bestFile << " (" << marked.error
                << "); it was left as it was.\n";
            return statusFailed;
        }
        if (marked.changedMeanwhile > 0) {
            out << marked.changedMeanwhile
                << (marked.changedMeanwhile == 1 ? " record was" : " records were")
                << " written by someone else meanwhile and left as it now is; verify again to "
                   "check it.\n";
        }
        if (marked.written) {
            out << "Marked " << parsed->bestFile
                << ": 251 on the records that hold, _ on the others.\n";
        }
    }
    out.flush();
    if (!out) return statusFailed;
    return verified.allHold ? statusOk : statusFailed;
}

}  // namespace tessix::archivetool
