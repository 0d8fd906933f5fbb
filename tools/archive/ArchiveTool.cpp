#include "ArchiveTool.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>

#include "SolveCommand.h"
#include "challenge/Archive.h"
#include "challenge/ArchiveFormat.h"
#include "platform/DirectoryFiles.h"
#include "platform/SystemRandom.h"

namespace tessix::archivetool {

namespace {

constexpr const char* usageText =
    "Usage: tessix-archive COMMAND [FILE]\n"
    "       tessix-archive solve [--json] VALUE...\n"
    "\n"
    "Makes, shows and checks the TESSIX challenge archive. FILE defaults to ARCHIVE.TSX in the\n"
    "current folder, which is where the game looks for it.\n"
    "\n"
    "Commands:\n"
    "  create [--force] [FILE]  write a new archive: in both halves a new solvable puzzle for\n"
    "                           each size 4, 5 and 6, renewal counters 0 and empty top-ten\n"
    "                           tables. An existing file is kept unless --force is given.\n"
    "  show [FILE]              print both halves: puzzles with their par (the fewest moves\n"
    "                           for size 4; for 5 and 6 a solution found and a lower bound),\n"
    "                           renewal counters, top-ten tables\n"
    "  check [FILE]             check the file as the game does and say what is wrong\n"
    "  solve [--json] VALUE...  solve a 3 x 3 to 6 x 6 board given by its 9 to 36 values in\n"
    "                           reading order, 0 for the empty cell: the number of moves\n"
    "                           (\"optimal\", or a lower bound) and then the moves, the\n"
    "                           direction in which each tile slides (U, D, L, R); --json\n"
    "                           prints one JSON object. The 4 x 4 tables are built on first\n"
    "                           use and kept in ${XDG_CACHE_HOME:-~/.cache}/tessix.\n"
    "  -h, --help               print this help\n"
    "\n"
    "Exit status: 0 done (check: the file is fine), 1 the file is missing, damaged or could\n"
    "not be written, or the board cannot be solved, 2 the command line was not understood,\n"
    "3 an internal fault: a solution that failed its check.\n";

// A file named on the command line, reached through the folder that holds it.
struct FileArg {
    std::string path;
    DirectoryFiles files;
    std::string name;
};

FileArg locate(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {path, DirectoryFiles("."), path};
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return {path, DirectoryFiles(folder), path.substr(slash + 1)};
}

std::string errorText(int code) {
    std::string text;
    switch (code) {
        case fileError::notFound:
            text = "there is no such file";
            break;
        case fileError::pathNotFound:
            text = "its folder does not exist";
            break;
        case fileError::accessError:
            text = "access was refused (check the permissions)";
            break;
        case fileError::badFileName:
            text = "the name is not a valid file name";
            break;
        case fileError::diskFull:
            text = "the disk is full";
            break;
        case fileError::outOfMemory:
            text = "out of memory";
            break;
        default:
            text = "the system reported a device error";
            break;
    }
    return text + " (error code " + std::to_string(code) + ")";
}

struct Command {
    std::string name;
    bool force = false;
    std::string file = archiveFileName;
};

// Parses the arguments after the command word; nullopt when they make no sense.
std::optional<Command> parseCommand(const std::vector<std::string>& args) {
    Command command{args[0]};
    bool haveFile = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (arg == "--force" && command.name == "create") {
            command.force = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else if (!haveFile) {
            command.file = arg;
            haveFile = true;
        } else {
            return std::nullopt;
        }
    }
    return command;
}

std::optional<std::vector<std::uint8_t>> readFile(FileArg& file, std::ostream& err) {
    ReadResult result = file.files.read(file.name);
    if (result.error == 0) return std::move(result.bytes);
    err << "tessix-archive: cannot read " << file.path << ": " << errorText(result.error) << ".\n";
    if (result.error == fileError::notFound) {
        err << "To make a new archive there, run: tessix-archive create " << file.path << "\n";
    }
    return std::nullopt;
}

int createArchive(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    if (!command.force && file.files.exists(file.name)) {
        err << "tessix-archive: " << file.path << " already exists and was left as it is; it "
            << "holds the players' top-ten tables.\n"
            << "To replace it with a new archive all the same, run: tessix-archive create "
            << "--force " << file.path << "\n";
        return statusFailed;
    }
    SystemRandom random;
    random.seed(static_cast<double>(std::random_device{}()));  // a new walk on every run
    int error = file.files.replace(file.name, newArchiveImage(random));
    if (error != 0) {
        err << "tessix-archive: could not write " << file.path << ": " << errorText(error)
            << ". Nothing was changed.\n";
        return statusFailed;
    }
    out << "Wrote a new archive to " << file.path
        << ": new puzzles of sizes 4, 5 and 6 and empty top-ten tables in both halves.\n";
    return statusOk;
}

int checkArchive(const Command& command, std::ostream& out, std::ostream& err) {
    FileArg file = locate(command.file);
    auto bytes = readFile(file, err);
    if (!bytes) return statusFailed;
    std::vector<std::string> problems = archiveProblems(*bytes);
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
    auto bytes = readFile(file, err);
    if (!bytes) return statusFailed;
    if (bytes->size() != static_cast<std::size_t>(archiveSize)) {
        err << "tessix-archive: " << file.path << " is " << bytes->size()
            << " bytes long, but an archive is exactly 960 bytes, so it cannot be shown.\n"
            << "Run 'tessix-archive check " << file.path << "' for details.\n";
        return statusFailed;
    }
    out << file.path << "\n";
    ParFinder parFinder(err);
    showArchive(*bytes, out,
                [&](const std::uint8_t* puzzle, int n) { return parFinder.par(puzzle, n); });
    std::size_t problems = archiveProblems(*bytes).size();
    if (problems > 0) {
        err << "tessix-archive: " << file.path << " has " << problems
            << (problems == 1 ? " problem" : " problems") << "; run 'tessix-archive check "
            << file.path << "' for details.\n";
    }
    return parFinder.failed() ? statusFault : statusOk;
}

}  // namespace

int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        out << usageText;
        return statusOk;
    }
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << usageText;
            return statusOk;
        }
    }
    const std::string& name = args[0];
    if (name == "solve") return solveCommand({args.begin() + 1, args.end()}, out, err);
    if (name != "create" && name != "show" && name != "check") {
        err << "tessix-archive: unknown command '" << name << "'.\n\n" << usageText;
        return statusUsage;
    }
    std::optional<Command> command = parseCommand(args);
    if (!command) {
        err << "tessix-archive: cannot make sense of the arguments to '" << name << "'.\n\n"
            << usageText;
        return statusUsage;
    }
    if (name == "create") return createArchive(*command, out, err);
    if (name == "check") return checkArchive(*command, out, err);
    return showFile(*command, out, err);
}

}  // namespace tessix::archivetool
