// TESSIX: the sliding-tile puzzle game for the terminal.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/FirstStart.h"
#include "app/Game.h"
#include "app/StartUp.h"
#include "formats/ArchiveFormat.h"
#include "platform/Cp437.h"
#include "platform/SystemClock.h"
#include "platform/SystemRandom.h"
#include "platform/audio/SystemAudio.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/FileRead.h"
#include "platform/files/GameFolder.h"
#include "platform/files/GamesFolder.h"
#include "platform/files/GamesFolderFiles.h"
#include "platform/files/GamesGroup.h"
#include "platform/terminal/TerminalSettings.h"
#include "platform/terminal/TerminfoTerminal.h"
#include "program/SystemPlayer.h"

namespace {

std::string usage() {
    std::string games = TESSIX_GAMES_DIR;
    std::string text =
        "Usage: tessix [--dir DIR] [TIMER=n]\n"
        "\n"
        "TESSIX CHALLENGE, the sliding-tile puzzle, in an 80 x 25 terminal.\n"
        "\n"
        "  TIMER=n     timed practice play at skill level n, 1 (most time) to 9 (least)\n"
        "  --dir DIR   keep the game's files in DIR, which must hold an ARCHIVE.TSX\n"
        "  -h, --help  show this text and leave\n"
        "  --version   show the version and leave\n"
        "\n"
        "The game keeps its challenges and top-ten tables in ARCHIVE.TSX, its best\n"
        "solutions in ARC4BEST.TSX, ARC5BEST.TSX and ARC6BEST.TSX beside it, in the\n"
        "first of: the folder of --dir; $TESSIX_DIR; the current folder when it holds\n"
        "an ARCHIVE.TSX;";
    if (!games.empty()) {
        text += "\n" + games +
                " when it holds one: the players' shared folder, whose files\n"
                "the game opens at start-up and writes in place through a journal;\n";
    } else {
        text += " ";
    }
    text +=
        "else ${XDG_DATA_HOME:-~/.local/share}/tessix, made with a new archive on the\n"
        "first start. `tessix-archive create` makes a fresh archive anywhere.\n"
        "\n"
        "In the game: the function keys F1 to F10 choose from the main menu (F1 leaves),\n"
        "F10 shows the help pages, Alt+X exchanges the two archives, Ctrl+End opens a shell.\n"
        "Where the terminal reports the mouse, a click slides tiles and picks menu boxes;\n"
        "text is then selected with Shift held; TESSIX_MOUSE=off leaves the mouse alone.\n";
    return text;
}

struct Arguments {
    std::optional<std::string> folder;  // --dir DIR or --dir=DIR
    std::string commandLine;            // the others, joined by blanks
    bool folderMissing = false;         // --dir as the last argument, or with an empty name
};

Arguments parseArguments(int argc, char** argv) {
    Arguments parsed;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--dir") {
            if (i + 1 == argc) {
                parsed.folderMissing = true;
            } else {
                parsed.folder = argv[++i];
                parsed.folderMissing = parsed.folder->empty();
            }
            continue;
        }
        if (arg.rfind("--dir=", 0) == 0) {
            parsed.folder = arg.substr(6);
            parsed.folderMissing = parsed.folder->empty();
            continue;
        }
        if (!parsed.commandLine.empty()) parsed.commandLine += ' ';
        parsed.commandLine += arg;
    }
    return parsed;
}

// The manual beside a new archive: the first of the places it is installed to, or the source
// tree's for a game that runs from its build folder.
std::vector<std::uint8_t> manualBytes() {
    std::string paths = TESSIX_MANUALS;
    for (std::size_t start = 0; start <= paths.size();) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        tessix::FileContent manual = tessix::readFile(paths.substr(start, end - start), 1 << 20);
        if (manual.fault == tessix::FileFault::none && !manual.bytes.empty()) return manual.bytes;
        start = end + 1;
    }
    return {};
}

struct SeededRandom : tessix::RandomSource {
    tessix::SystemRandom system;
    double next() override { return system.next(); }
};

// The first start in the player's data folder makes it with a new archive and the manual. Returns
// the line to say on the normal screen, or nullopt when the game cannot start (said on stderr).
std::optional<std::string> prepareFolder(const tessix::FolderChoice& choice,
                                         tessix::DirectoryFiles& files) {
    if (!choice.madeOnFirstStart() || files.exists(tessix::archiveFileName)) return "";
    if (!tessix::makeFolders(choice.folder)) {
        std::fprintf(stderr,
                     "tessix: could not make the folder %s for the game's files: %s.\n"
                     "Start the game with --dir DIR for a folder that holds an archive "
                     "(tessix-archive create DIR/ARCHIVE.TSX makes one).\n",
                     choice.folder.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    SeededRandom random;
    random.system.seed(static_cast<double>(std::random_device{}()));
    int made = tessix::startNewFolder(files, random, manualBytes());
    if (made > 0) {
        std::fprintf(stderr,
                     "tessix: could not write a new archive in %s (error code %d).\n"
                     "Start the game with --dir DIR for a folder that holds an archive "
                     "(tessix-archive create DIR/ARCHIVE.TSX makes one).\n",
                     choice.folder.c_str(), made);
        return std::nullopt;
    }
    if (made < 0) return "";
    return "tessix: the game keeps its files in " + choice.folder +
           "\ntessix: made it now, with a new archive and the manual MANUAL.DOC.";
}

// The last screen's lines, printed on the normal screen so that the message stays readable.
void printFinalMessage(const tessix::Page& page) {
    for (int row = 1; row <= tessix::screenRows; ++row) {
        std::string text = page.rowText(row);
        if (text.find_first_not_of(std::string(" \0", 2)) == std::string::npos) continue;
        std::string line = tessix::pageRowToUtf8(page, row);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf("%s\n", line.c_str());
    }
}

// The help or the version on standard output; status 1, said on standard error, when it could
// not be written (a full disk).
int printAnswer(const std::string& text, const char* what) {
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "tessix: %s could not be written: %s.\n", what, std::strerror(errno));
    return 1;
}

// What is wrong with the settings the environment gives, one line each.
std::vector<std::string> settingProblems() {
    std::vector<std::string> problems = tessix::terminalSettingProblems();
    if (std::string audio = tessix::audioSettingProblem(); !audio.empty()) {
        problems.push_back(audio);
    }
    return problems;
}

// Said after the game, on the normal screen: the game itself did not fail.
void reportNotices(const tessix::SystemPlayer& player, const std::string& bytesLog) {
    std::string problem = player.outputProblem();
    if (!problem.empty()) std::fprintf(stderr, "tessix: %s\n", problem.c_str());
    if (!bytesLog.empty()) std::fprintf(stderr, "tessix: %s\n", bytesLog.c_str());
}

// The games folder's files, opened with the group, which is then given up for good; or nullptr
// after saying on stderr what is wrong with them.
std::unique_ptr<tessix::Files> openSharedFolder(const tessix::GamesGroup& group) {
    group.takeForOpening();
    tessix::GamesFolderOpening opening = tessix::openGamesFolder(TESSIX_GAMES_DIR);
    group.giveUpForGood();
    if (!opening.folder) {
        std::fprintf(stderr, "tessix: %s\n", opening.problem.c_str());
        return nullptr;
    }
    return std::make_unique<tessix::GamesFolderFiles>(std::move(*opening.folder));
}

}  // namespace

int main(int argc, char** argv) {
    // Installed setgid games for the players' shared folder: the group serves only to open that
    // folder's files below, and is given up for good before anything the player controls is
    // read (terminfo, the sound library and its configuration, the player's folders).
    const tessix::GamesGroup gamesGroup = tessix::GamesGroup::atStart();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            gamesGroup.giveUpForGood();
            return printAnswer(usage(), "the help");
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            gamesGroup.giveUpForGood();
            return printAnswer("tessix " TESSIX_VERSION "\n", "the version");
        }
    }
    // Before anything is made or taken over: a mistyped setting is no reason to play without it.
    if (std::vector<std::string> problems = settingProblems(); !problems.empty()) {
        for (const std::string& problem : problems)
            std::fprintf(stderr, "tessix: %s\n", problem.c_str());
        return 2;
    }

    // A write past the file-size limit fails with its error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    Arguments arguments = parseArguments(argc, argv);
    if (arguments.folderMissing) {
        std::fputs("tessix: --dir needs a folder: tessix --dir DIR\n", stderr);
        return 2;
    }
    const tessix::FolderChoice choice =
        tessix::chooseGameFolder(tessix::systemFolderInputs(arguments.folder, TESSIX_GAMES_DIR));
    // Beside the archive, where a link named ARCHIVE.TSX leads.
    const std::string filesFolder = tessix::filesFolderOf(choice.folder);
    // The games folder however it was reached (the choice, --dir, TESSIX_DIR, a start in it, the
    // data folder, an archive that is a link into it), known by what it is; from here on only
    // its built-in path is used.
    const std::string games = TESSIX_GAMES_DIR;
    const bool sharedFolder = !games.empty() && (choice.reason == tessix::FolderReason::games ||
                                                 tessix::sameFolder(choice.folder, games) ||
                                                 tessix::sameFolder(filesFolder, games));
    std::unique_ptr<tessix::Files> files;
    std::optional<std::string> firstStart = "";
    if (sharedFolder) {
        files = openSharedFolder(gamesGroup);
        if (!files) return 1;
    } else {
        gamesGroup.giveUpForGood();
        auto directory = std::make_unique<tessix::DirectoryFiles>(filesFolder);
        firstStart = prepareFolder(choice, *directory);
        if (!firstStart) return 1;
        files = std::move(directory);
    }

    // Said with the other notices once the game is over, where it stays readable.
    const std::string bytesLog = tessix::bytesLogProblem();
    tessix::SystemClock clock;
    tessix::SystemRandom random;
    tessix::SystemPlayer player(clock);  // sounds through the output TESSIX_AUDIO chooses
    int status = 0;
    tessix::Page finalScreen;
    try {
        tessix::TerminfoTerminal terminal;
        tessix::Platform platform{terminal, clock, *files, random, arguments.commandLine};
        tessix::Game game(platform, player);
        status = tessix::runProgram(game);
        finalScreen = game.console.display;
    } catch (const std::exception& error) {
        // The terminal is given back by then; say what went wrong on the normal screen.
        std::fprintf(stderr, "tessix: %s\n", error.what());
        reportNotices(player, bytesLog);
        return 1;
    }
    if (status != 0) printFinalMessage(finalScreen);
    if (!firstStart->empty()) std::printf("%s\n", firstStart->c_str());
    reportNotices(player, bytesLog);
    return status;
}
