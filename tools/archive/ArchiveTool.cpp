/*
 * Turns the words of a tessix-archive command line into a report on one stream, complaints on
 * another and an exit status. runTool hands the words to runCommand, which settles help, version
 * and mistakes before it picks a command, and then flushes the report. A command that names an
 * archive or a best file gets a FileArg from locate, and its load takes the way through the shared
 * games folder when the path belongs to one. Functions that fail write their message before they
 * return, so their callers just pass a status on. Creating takes a lock first, then looks for an
 * existing file, then writes; that order keeps the players' tables from being replaced unasked.
 */
#include "ArchiveTool.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

#include "SolveCommand.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "platform/SystemRandom.h"
#include "platform/files/DirectoryFiles.h"

namespace tessix::archivetool {

// Splits the path at its last slash: "games/ARCHIVE.TSX" gives the folder "games" and the name
// "ARCHIVE.TSX", and a bare name gives the folder ".". The path as typed is kept beside them for
// the messages, and sharedPlaceOf sees it whole.
FileArg locate(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {path, DirectoryFiles("."), path, sharedPlaceOf(path)};
    // For "/ARCHIVE.TSX" the part before the slash is empty, so the root has to be named outright.
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return {path, DirectoryFiles(folder), path.substr(slash + 1), sharedPlaceOf(path)};
}

// Whether shared is set decides how the file is read, so the commands that load through here need
// not know about games folders. The callers in this file pass one byte more than they accept,
// which lets them notice a file that is too long.
FileContent FileArg::load(std::size_t maxBytes) {
    return shared ? loadSharedFile(*shared, maxBytes) : files.load(name, maxBytes);
}

namespace {

// Goes to out with status 0 when help is asked for and to err when the command line is mistaken.
// The statuses listed at its end are a promise to scripts, so a change to a returned status
// belongs here too.
constexpr const char* usageText =
    "Usage: tessix-archive COMMAND [FILE]\n"
    "       tessix-archive solve [--json] VALUE...\n"
    "\n"
    "Makes, shows and checks the TESSIX challenge archive. FILE defaults to ARCHIVE.TSX in the\n"
    "current folder (the game's folder is the one tessix --help names). A file of a shared\n"
    "games folder (beside .tessix.journal and .tessix.lock) is read beside its journal and\n"
    "changed only in place through it, under the folder's lock, or not at all.\n"
    "\n"
    "Commands:\n"
    "  create [--force] [FILE]  write a new archive: in both halves a new solvable puzzle for\n"
    "                           each size 4, 5 and 6, renewal counters 0 and empty top-ten\n"
    "                           tables. An existing file is kept unless --force is given.\n"
    "  show [FILE]              print both halves: puzzles with their par (the fewest moves\n"
    "                           for size 4; for 5 and 6 a solution found and a lower bound,\n"
    "                           or \"optimal\" where the solver proves it), renewal counters,\n"
    "                           top-ten tables. Each par is kept in the cache folder below,\n"
    "                           so a second show of the same archive searches nothing;\n"
    "                           status 1 when check rejects the file\n"
    "  check [FILE]             check the file as the game does and say what is wrong\n"
    "  show-best FILE           print a best file (ARC4BEST.TSX to ARC6BEST.TSX): each\n"
    "                           record's bytes, whether it is marked verified, its puzzle,\n"
    "                           name, result, date and moves, and every damaged part with\n"
    "                           its byte offset; status 1 when a part is damaged\n"
    "  verify [--mark] BESTFILE [ARCHIVE]\n"
    "                           replay every record's moves on its own puzzle and say whether\n"
    "                           they solve it in the moves of its score, and whether the puzzle\n"
    "                           is still a challenge of ARCHIVE (default: ARCHIVE.TSX beside\n"
    "                           the best file, if there is one; a named ARCHIVE must be a\n"
    "                           whole archive); status 0 only when every record holds. With\n"
    "                           --mark the file is rewritten with the verified mark on exactly\n"
    "                           the records that hold, every other byte as it was\n"
    "  solve [--json] VALUE...  solve a 3 x 3 to 6 x 6 board given by its 9 to 36 values in\n"
    "                           reading order, 0 for the empty cell: the number of moves\n"
    "                           (\"optimal\", or a lower bound) and then the moves, the\n"
    "                           direction in which each tile slides (U, D, L, R); --json\n"
    "                           prints one JSON object. The 4 x 4 and 5 x 5 tables are built\n"
    "                           on first use and kept in ${XDG_CACHE_HOME:-~/.cache}/tessix;\n"
    "                           a 6 x 6 board, solved by a beam search, needs none.\n"
    "  -h, --help               print this help\n"
    "  --version                print the version\n"
    "\n"
    "Exit status: 0 done (check: the file is fine), 1 the file is missing, cannot be read, is\n"
    "damaged or could not be written, the output could not be written, or the board cannot be\n"
    "solved, 2 the command line was empty or not understood, or TESSIX_SOLVER_NODES is not\n"
    "a whole number (solve, show and verify), 3 an internal fault: a solution that failed\n"
    "its check.\n";

}  // namespace

// The phrases have no capital and no full stop because they follow "cannot read FILE: " in a
// longer sentence. There is no default label, so a compiler that checks switches can point out a
// new FileFault without a text; until it has one it gets the device error wording, as none does.
std::string faultText(FileFault fault) {
    switch (fault) {
        case FileFault::none:
            break;
        case FileFault::notFound:
            return "there is no such file";
        case FileFault::pathNotFound:
            return "its folder does not exist";
        case FileFault::notAFolder:
            return "a part of its path is a file, not a folder";
        case FileFault::linkLoop:
            return "its symbolic links lead round in a loop (or there are too many of them)";
        case FileFault::nameTooLong:
            return "the name is too long";
        case FileFault::badName:
            return "the name is not a valid file name";
        case FileFault::isFolder:
            return "it is a folder, not a file";
        case FileFault::notRegular:
            return "it is not a regular file but a device, a pipe or a socket";
        case FileFault::accessDenied:
            return "access was refused (check the permissions)";
        case FileFault::readOnlyFileSystem:
            return "the file system is read-only";
        case FileFault::busy:
            return "the file is busy";
        case FileFault::diskFull:
            return "the disk is full";
        case FileFault::fileTooLarge:
            return "the file would grow past the file-size limit (ulimit -f)";
        case FileFault::outOfMemory:
            return "out of memory";
        case FileFault::lockRefused:
            return "its lock file is there but refuses you: others lock it, so nothing may be "
                   "written without it (its owner can make it writable for you, or remove it "
                   "while nothing runs)";
        case FileFault::deviceError:
            break;
    }
    return "the system reported a device error";
}

// Adds the number the game itself uses for the fault: a missing file becomes "there is no such
// file (error code 53)".
std::string errorText(FileFault fault) {
    return faultText(fault) + " (error code " + std::to_string(gameErrorCode(fault)) + ")";
}

// Gives the bytes, or nullopt once the reason has been written to err, so a caller must not report
// it again. An empty file is no failure here: it comes back as an empty vector, which is not the
// same as nullopt.
std::optional<std::vector<std::uint8_t>> loadBestFile(FileArg& file, std::ostream& err) {
    FileContent content = file.load(maxBestFileBytes + 1);
    if (content.fault != FileFault::none) {
        err << "tessix-archive: cannot read " << file.path << ": " << errorText(content.fault)
            << ".\n";
        return std::nullopt;
    }
    if (content.length > maxBestFileBytes) {
        err << "tessix-archive: " << file.path << " is " << content.length
            << " bytes long, more than the " << maxBestFileBytes << " bytes ("
            << (maxBestFileBytes >> 20) << " MiB) a best file may have; it was not read.\n";
        return std::nullopt;
    }
    // The move is needed because bytes is a member of a local and not a local itself; without it
    // the whole file would be copied into the result.
    return std::move(content.bytes);
}

namespace {

// What parseCommand understood. A command given without a file keeps the default name, which
// locate then looks for in the current folder.
struct Command {
    std::string name;
    bool force = false;
    std::string file = archiveFileName;
};

// Parses the arguments after the command word; nullopt when they make no sense.
std::optional<Command> parseCommand(const std::vector<std::string>& args) {
    // args must hold at least the command word, which runCommand has made sure of. The other
    // members keep their defaults.
    Command command{args[0]};
    bool haveFile = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Must stand before the test for a leading '-', which would refuse it. With another
        // command, as in "check --force", it falls through to that test and is refused as an
        // unknown option.
        if (arg == "--force" && command.name == "create") {
            command.force = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else if (!haveFile) {
            // haveFile is needed because command.file is never blank to begin with, so its value
            // cannot show whether a name was given. A second name is refused rather than silently
            // replacing the first.
            command.file = arg;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    return command;
}

// An archive's bytes, and one more so that a longer file is seen to be too long without being
// read whole.
std::optional<FileContent> readFile(FileArg& file, std::ostream& err) {
    FileContent content = file.load(archiveSize + 1);
    if (content.fault == FileFault::none) return content;
    err << "tessix-archive: cannot read " << file.path << ": " << errorText(content.fault) << ".\n";
    // The hint is kept to a missing file; for a folder or a refused access, create would not help.
    // A wrong length is not judged here, because check lists it as a problem while show refuses to
    // go on.
    if (content.fault == FileFault::notFound) {
        err << "To make a new archive there, run: tessix-archive create " << file.path << "\n";
    }
    return std::nullopt;
}

// An empty list means a valid archive. The length is settled first because archiveProblems is
// meant for a whole image: a file of 100 bytes gets the one line about its size and no list of
// damaged fields.
std::vector<std::string> problemsOf(const FileContent& content) {
    if (content.length == static_cast<std::uint64_t>(archiveSize)) {
        return archiveProblems(content.bytes);
    }
    return {"the file is " + std::to_string(content.length) +
            " bytes long; an archive is exactly 960 bytes - the game stops with \"Archive size "
            "error!!\""};
}

// Shared by both ways of creating; each returns statusFailed after it, so a script can tell that
// no archive was made.
void sayExists(const FileArg& file, std::ostream& err) {
    err << "tessix-archive: " << file.path << " already exists and was left as it is; it "
        << "holds the players' top-ten tables.\n"
        << "To replace it with a new archive all the same, run: tessix-archive create "
        << "--force " << file.path << "\n";
}

std::vector<std::uint8_t> freshArchive() {
    // newArchiveImage draws its numbers from a RandomSource, so this small adapter passes each
    // call on to a SystemRandom, which has to be seeded before the first draw.
    struct : RandomSource {
        SystemRandom system;
        double next() override { return system.next(); }
    } random;
    random.system.seed(static_cast<double>(std::random_device{}()));  // a new walk on every run
    return newArchiveImage(random);
}

void sayWritten(const FileArg& file, std::ostream& out) {
    out << "Wrote a new archive to " << file.path
        << ": new puzzles of sizes 4, 5 and 6 and empty top-ten tables in both halves.\n";
}

// In a games folder the archive is written in place through the journal, under the folder's
// lock; an empty one (as a package may make it) is not there yet.
int createInGamesFolder(const Command& command, FileArg& file, std::ostream& out,
                        std::ostream& err) {
    // Called only with file.shared set. A null result ends the command without a message from
    // here, since openSharedForChange was given err for its own.
    std::unique_ptr<GamesFolderFiles> shared = openSharedForChange(*file.shared, file.path, err);
    if (!shared) return statusFailed;
    const std::string& name = file.shared->name;
    // Taken before the load below, so that the answer to whether an archive is there still holds
    // when the new one is saved.
    LockResult lock = shared->lock(name);
    if (lock.error != 0) {
        err << "tessix-archive: could not lock the games folder of " << file.path << " (error code "
            << lock.error << "). Nothing was changed.\n";
        return statusFailed;
    }
    // One byte is enough to tell an empty file from one with content. At length 0 the file counts
    // as absent and is filled without --force; from length 1 on it is kept.
    FileContent now = shared->load(name, 1);
    if (!command.force && now.fault == FileFault::none && now.length > 0) {
        sayExists(file, err);
        return statusFailed;
    }
    // The puzzles are made only now, after the checks that could refuse, so a refused create costs
    // no work.
    FileFault error = shared->save(name, freshArchive());
    if (error != FileFault::none) {
        err << "tessix-archive: could not write " << file.path << ": " << errorText(error)
            << ". The journal beside it keeps the file whole.\n";
        return statusFailed;
    }
    sayWritten(file, out);
    return statusOk;
}

int createArchive(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    // This branch must come before the plain lock and save below, which know nothing of the
    // folder's journal.
    if (file.shared) return createInGamesFolder(command, file, out, err);
    // Under the archive's lock, so that a game saving a place meanwhile, or a second create,
    // finds the file whole and as it was meant.
    std::unique_ptr<FileLock> lock = file.files.lockFile(file.name);
    // lockFile gives an object even when it fails, so held() has to be asked. The lock lives until
    // the function returns and so covers the check for an existing file, the clearing of
    // temporaries and the save; releasing it earlier would let another program in between them.
    if (!lock->held()) {
        // The lock file lies beside the archive: not finding it means the folder is missing.
        const FileFault fault = lock->fault();
        if (fault == FileFault::notFound || fault == FileFault::pathNotFound) {
            err << "tessix-archive: cannot create " << file.path << ": the folder "
                << file.files.folder() << " does not exist. Nothing was changed.\n";
        } else {
            err << "tessix-archive: could not lock " << file.path << ": " << errorText(fault)
                << ". Nothing was changed.\n";
        }
        return statusFailed;
    }
    // Asks only whether the file exists, not how long it is, unlike the games folder's way, where
    // an empty file may be filled.
    if (!command.force && file.files.exists(file.name)) {
        sayExists(file, err);
        return statusFailed;
    }
    // Done only under the lock, since without it a temporary file might belong to a save still
    // under way. It also follows the refusal above, so a create that is turned down removes
    // nothing.
    file.files.removeStaleTemporaries(file.name);
    FileFault error = file.files.save(file.name, freshArchive());
    if (error != FileFault::none) {
        err << "tessix-archive: could not write " << file.path << ": " << errorText(error)
            << ". Nothing was changed.\n";
        return statusFailed;
    }
    sayWritten(file, out);
    return statusOk;
}

int checkArchive(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    auto content = readFile(file, err);
    if (!content) return statusFailed;
    // The problems are the report that was asked for, so they go to out; err is used only when the
    // file could not be read. Finding one still gives statusFailed, which lets a script rely on
    // the status alone.
    std::vector<std::string> problems = problemsOf(*content);
    if (problems.empty()) {
        out << file.path << ": ok, a valid TESSIX archive.\n";
        return statusOk;
    }
    out << file.path << ": " << problems.size()
        << (problems.size() == 1 ? " problem:\n" : " problems:\n");
    for (const std::string& problem : problems) out << "  - " << problem << "\n";
    out << "To start again with a new archive (this empties the top-ten tables), run: "
        << "tessix-archive create --force " << file.path << "\n";
    return statusFailed;
}

int showFile(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    auto content = readFile(file, err);
    if (!content) return statusFailed;
    const std::vector<std::uint8_t>& bytes = content->bytes;
    // showArchive is given the bytes without their length, so a file of another size has to be
    // stopped here. Damage inside a file of the right size does not stop it.
    if (content->length != static_cast<std::uint64_t>(archiveSize)) {
        err << "tessix-archive: " << file.path << " is " << content->length
            << " bytes long, but an archive is exactly 960 bytes, so it cannot be shown.\n"
            << "Run 'tessix-archive check " << file.path << "' for details.\n";
        return statusFailed;
    }
    out << file.path << "\n";
    // One finder serves both halves, so failed() below answers for every puzzle shown and not just
    // the last.
    ParFinder parFinder(err);
    showArchive(bytes, out,
                [&](const std::uint8_t* puzzle, int n) { return parFinder.par(puzzle, n); });
    std::size_t problems = archiveProblems(bytes).size();
    // An internal fault outranks a damaged file: when both occur the status is statusFault and the
    // line about problems is left out.
    if (parFinder.failed()) return statusFault;
    if (problems > 0) {
        // Shown all the same, for a look at what is left; the game would refuse it.
        err << "tessix-archive: " << file.path << " has " << problems
            << (problems == 1 ? " problem" : " problems") << "; run 'tessix-archive check "
            << file.path << "' for details.\n";
        return statusFailed;
    }
    return statusOk;
}

int showBest(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    auto bytes = loadBestFile(file, err);
    if (!bytes) return statusFailed;
    // loadBestFile has dealt with files that cannot be read or are too big; damage within the
    // records is for showBestFile to report, and its status becomes the command's.
    return showBestFile(file.path, file.name, *bytes, out, err);
}

}  // namespace

namespace {

// The order of the tests decides what a mixed command line does: version as the first word, then
// help, then the solver's setting, then the command and its arguments. No file is touched before
// they have passed.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << usageText;
        return statusUsage;
    }
    if (args[0] == "--version") {
        out << "tessix-archive " TESSIX_VERSION "\n";
        return statusOk;
    }
    // Help is looked for in every position, so "create --force ARCHIVE.TSX --help" prints the text
    // and writes no archive. --version counts only as the first word.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usageText;
            return statusOk;
        }
    }
    const std::string& name = args[0];
    // These three use the solver, so a bad setting stops them before any file is read:
    // TESSIX_SOLVER_NODES=-1 with show gives statusUsage even if there is no archive. The other
    // commands run whatever the setting holds.
    if (name == "verify" || name == "solve" || name == "show") {
        if (std::string problem = solverSettingProblem(); !problem.empty()) {
            err << "tessix-archive: " << problem << "\n";
            return statusUsage;
        }
    }
    // verify and solve take options and several values that parseCommand would refuse, so they
    // leave before it and parse for themselves. verify gets the command word as well, solve only
    // what follows it.
    if (name == "verify") return verifyCommand(args, out, err);
    if (name == "solve") return solveCommand({args.begin() + 1, args.end()}, out, err);
    // Tested before the arguments are parsed, so that a misspelt command is named as such and not
    // blamed on its arguments.
    if (name != "create" && name != "show" && name != "check" && name != "show-best") {
        err << "tessix-archive: unknown command '" << name << "'.\n\n" << usageText;
        return statusUsage;
    }
    std::optional<Command> command = parseCommand(args);
    // Without this, show-best alone would fall back on the default name, which is an archive and
    // not a best file. Counting words is enough, because an option after show-best has already
    // made parseCommand give nullopt.
    if (!command || (name == "show-best" && args.size() < 2)) {
        err << "tessix-archive: cannot make sense of the arguments to '" << name << "'.\n\n"
            << usageText;
        return statusUsage;
    }
    if (name == "create") return createArchive(*command, out, err);
    if (name == "check") return checkArchive(*command, out, err);
    if (name == "show-best") return showBest(*command, out, err);
    // Only show is left here. A name added to the list of known commands above needs its own
    // branch before this line, or it would be run as show.
    return showFile(*command, out, err);
}

}  // namespace

// Flushing is what brings a late write error to light, and an error from an earlier write is still
// held in the stream's state. Only statusOk is turned into statusFailed: help sent to a full disk
// ends with 1, while a usage error or an internal fault keeps its own, more telling status.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    int status = runCommand(args, out, err);
    // A report that never arrived (a full disk, a closed pipe) is no success.
    if (!out.flush()) {
        err << "tessix-archive: the output could not be written.\n";
        if (status == statusOk) status = statusFailed;
    }
    return status;
}

}  // namespace tessix::archivetool
