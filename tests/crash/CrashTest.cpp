// Kills a program in the middle of saving, a few hundred times, and checks after every kill that
// ARCHIVE.TSX holds exactly the old or the new content and that the clean-up the game makes at
// start-up leaves no temporary file behind.
//
//   tessix_crash_test SCENARIO [KILLS [SEED]]
//
// SCENARIO: "kill" (SIGKILL, which nothing can hold), "kill-link" (the same through a symbolic
// link to a file in another folder), "terminate" (SIGTERM and SIGHUP, which a save holds back
// until it is done, so that not even a temporary file is left).
//
// "place-kill" and "place-terminate" kill a game taking one first place after another, each in
// ARCHIVE.TSX and in ARC4BEST.TSX: never may the best file hold a first place that its table
// lacks (it may lag behind the table, never run ahead of it), and a held signal leaves the two
// files agreeing on the first place.
//
// "journal-kill" kills a game writing the games folder's archive in place through its journal:
// the next game's read always finds the old or the new content, the journal's when it held one.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "challenge/SharedArchive.h"
#include "formats/ArchiveFormat.h"
#include "formats/BestFile.h"
#include "formats/TopTen.h"
#include "platform/files/DirectoryFiles.h"
#include "platform/files/GamesFolderFiles.h"
#include "platform/files/Journal.h"
#include "puzzle/RandomSource.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Scenario {
    bool throughLink = false;
    bool holdable = false;  // SIGTERM and SIGHUP instead of SIGKILL
};

Bytes contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Two archive-sized contents that differ in every byte, so a mix of them shows.
Bytes content(std::uint8_t seed) {
    Bytes bytes(960);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        bytes[k] = static_cast<std::uint8_t>(seed + k * 7);
    }
    return bytes;
}

std::vector<std::string> temporariesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".tessix-") != std::string::npos) found.push_back(name);
    }
    return found;
}

[[noreturn]] void saveForever(tessix::DirectoryFiles& files, const Bytes& a, const Bytes& b) {
    for (;;) {
        if (files.save("ARCHIVE.TSX", a) != tessix::FileFault::none) ::_exit(3);
        if (files.save("ARCHIVE.TSX", b) != tessix::FileFault::none) ::_exit(3);
    }
}

int fail(const std::string& what, int kill, unsigned seed) {
    std::fprintf(stderr, "FAIL after kill %d (seed %u): %s\n", kill, seed, what.c_str());
    return 1;
}

int run(const Scenario& scenario, int kills, unsigned seed) {
    std::string pattern = (fs::temp_directory_path() / "tessix-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fail("no temporary folder", 0, seed);
    const std::string folder = pattern;
    const std::string dataFolder = scenario.throughLink ? folder + "/data" : folder;
    const std::string target = dataFolder + (scenario.throughLink ? "/REAL.TSX" : "/ARCHIVE.TSX");
    if (scenario.throughLink) {
        fs::create_directory(dataFolder);
        fs::create_symlink("data/REAL.TSX", folder + "/ARCHIVE.TSX");
    }
    const Bytes a = content(0), b = content(1);
    tessix::DirectoryFiles files(folder);
    if (files.save("ARCHIVE.TSX", a) != tessix::FileFault::none) return fail("first save", 0, seed);

    // A kill lands anywhere from the start of the child to the end of its second save.
    auto started = std::chrono::steady_clock::now();
    for (int k = 0; k < 20; ++k) files.save("ARCHIVE.TSX", k % 2 ? b : a);
    auto oneSave = (std::chrono::steady_clock::now() - started) / 20;
    auto window = std::max<std::chrono::nanoseconds>(oneSave * 2, std::chrono::milliseconds(1));

    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, window.count());
    int leftBehind = 0;
    int result = 0;
    for (int kill = 1; kill <= kills && result == 0; ++kill) {
        pid_t child = ::fork();
        if (child < 0) return fail("fork", kill, seed);
        if (child == 0) saveForever(files, a, b);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random)));
        int signalNumber = scenario.holdable ? (kill % 2 ? SIGTERM : SIGHUP) : SIGKILL;
        ::kill(child, signalNumber);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != signalNumber) {
            result = fail("the saver ended otherwise than by the signal", kill, seed);
            break;
        }

        Bytes now = contentOf(target);
        if (now != a && now != b) {
            result = fail("the file is neither the old nor the new content (" +
                              std::to_string(now.size()) + " bytes)",
                          kill, seed);
        }
        if (scenario.throughLink &&
            (!fs::is_symlink(folder + "/ARCHIVE.TSX") ||
             fs::read_symlink(folder + "/ARCHIVE.TSX") != "data/REAL.TSX")) {
            result = fail("the link is no longer the same link", kill, seed);
        }
        std::size_t temporaries = temporariesIn(dataFolder).size();
        if (temporaries > 0) ++leftBehind;
        if (scenario.holdable && temporaries > 0) {
            result = fail("a held signal left a temporary file", kill, seed);
        }
        files.removeStaleTemporaries("ARCHIVE.TSX");  // what the next start does
        if (!temporariesIn(dataFolder).empty() || !temporariesIn(folder).empty()) {
            result = fail("the start-up clean-up left a temporary file", kill, seed);
        }
    }
    // Had no kill landed inside a save, the test would have shown nothing.
    if (result == 0 && !scenario.holdable && leftBehind == 0) {
        result = fail("no kill landed between the temporary file and the rename", kills, seed);
    }
    if (result == 0) {
        std::printf(
            "%d kills (seed %u, window %lld us): %d left a temporary file, all removed "
            "by the clean-up; the file was always the old or the new content\n",
            kills, seed, static_cast<long long>(window.count() / 1000), leftBehind);
    }
    fs::remove_all(folder);
    return result;
}

// The games folder's files, made as a package makes them, in a folder of this user.
std::unique_ptr<tessix::GamesFolderFiles> openGames(const std::string& folder) {
    tessix::GamesFolderOpening opening =
        tessix::openGamesFolder(folder, {::geteuid(), false, true});
    if (!opening.folder) return nullptr;
    return std::make_unique<tessix::GamesFolderFiles>(std::move(*opening.folder));
}

[[noreturn]] void saveInPlaceForever(const std::string& folder, const Bytes& a, const Bytes& b) {
    std::unique_ptr<tessix::GamesFolderFiles> files = openGames(folder);
    if (!files) ::_exit(3);
    for (;;) {
        if (files->save("ARCHIVE.TSX", a) != tessix::FileFault::none) ::_exit(3);
        if (files->save("ARCHIVE.TSX", b) != tessix::FileFault::none) ::_exit(3);
    }
}

// "journal-kill": a game writing the games folder's archive in place through the journal, killed
// at random moments. After every kill the next game's read finishes what the journal holds: the
// archive is then the old or the new content, and the one the journal held when there was one.
int runJournal(int kills, unsigned seed) {
    std::string pattern = (fs::temp_directory_path() / "tessix-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fail("no temporary folder", 0, seed);
    const std::string folder = pattern;
    ::chmod(folder.c_str(), 0755);
    const Bytes a = content(0), b = content(1);
    for (const char* name : tessix::sharedFileNames) {
        std::ofstream(folder + "/" + name, std::ios::binary);
    }
    std::ofstream(folder + "/" + tessix::journalFileName, std::ios::binary);
    std::ofstream(folder + "/" + tessix::folderLockFileName, std::ios::binary);
    std::unique_ptr<tessix::GamesFolderFiles> files = openGames(folder);
    if (!files || files->save("ARCHIVE.TSX", a) != tessix::FileFault::none) {
        return fail("first save", 0, seed);
    }
    auto started = std::chrono::steady_clock::now();
    for (int k = 0; k < 20; ++k) files->save("ARCHIVE.TSX", k % 2 ? b : a);
    auto oneSave = (std::chrono::steady_clock::now() - started) / 20;
    auto window = std::max<std::chrono::nanoseconds>(oneSave * 2, std::chrono::milliseconds(1));
    files.reset();

    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delay(0, window.count());
    int pending = 0;  // kills that left a change in the journal
    int result = 0;
    for (int kill = 1; kill <= kills && result == 0; ++kill) {
        pid_t child = ::fork();
        if (child < 0) return fail("fork", kill, seed);
        if (child == 0) saveInPlaceForever(folder, a, b);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            result = fail("the saver ended otherwise than by the signal", kill, seed);
            break;
        }
        tessix::JournalState journal =
            tessix::parseJournal(contentOf(folder + "/" + tessix::journalFileName));
        if (journal.pending()) ++pending;
        std::unique_ptr<tessix::GamesFolderFiles> next = openGames(folder);
        tessix::ReadResult now = next ? next->read("ARCHIVE.TSX", 961) : tessix::ReadResult{1, {}};
        if (now.error != 0 || (now.bytes != a && now.bytes != b)) {
            result = fail("after the repair the archive is neither the old nor the new content",
                          kill, seed);
        } else if (journal.pending() && now.bytes != journal.content) {
            result = fail("the repair did not finish the change the journal held", kill, seed);
        }
    }
    if (result == 0 && pending == 0) {
        result = fail("no kill landed between the journal and its clearing", kills, seed);
    }
    if (result == 0) {
        std::printf(
            "%d kills (seed %u, window %lld us): %d left a change in the journal, each finished "
            "by the next read; the archive was always the old or the new content\n",
            kills, seed, static_cast<long long>(window.count() / 1000), pending);
    }
    fs::remove_all(folder);
    return result;
}

struct Mt : tessix::RandomSource {
    explicit Mt(unsigned seed) : engine(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0, 1)(engine); }
    std::mt19937 engine;
};

std::string placeName(int k) {
    std::string name = "P" + std::to_string(k);
    name.resize(8, ' ');
    return name;
}

// Each claim takes one move fewer than the first place in the file, so each takes first place and
// saves its record; the name tells the moves.
[[noreturn]] void takeFirstPlacesForever(tessix::DirectoryFiles& files, const std::string& puzzle) {
    tessix::ArchiveRead now = tessix::readArchiveFile(files);
    for (int k = tessix::tableIn(now.image, 0, 4)[0].score / 1000 - 1; k > 0; --k) {
        tessix::PlaceClaim claim;
        claim.puzzle = puzzle;
        claim.entry = {placeName(k), k * 1000 + 50};
        claim.bestRecord = [&] {
            tessix::BestRecord record;
            record.puzzle = puzzle;
            record.name = placeName(k);
            record.score = static_cast<std::uint32_t>(claim.entry.score);
            record.packedMoves = "LU";
            return std::optional<tessix::BestRecord>(record);
        };
        tessix::PlaceOutcome outcome = tessix::takePlace(files, claim);
        if (outcome.fault != tessix::ArchiveFault::none || outcome.place != 1 ||
            outcome.bestError != 0) {
            ::_exit(3);
        }
    }
    ::_exit(4);
}

int runPlace(bool holdable, int kills, unsigned seed) {
    std::string pattern = (fs::temp_directory_path() / "tessix-crash-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return fail("no temporary folder", 0, seed);
    const std::string folder = pattern;
    Mt random(seed);
    std::vector<std::uint8_t> image = tessix::newArchiveImage(random);
    tessix::DirectoryFiles files(folder);
    if (files.save("ARCHIVE.TSX", image) != tessix::FileFault::none) return fail("save", 0, seed);
    tessix::ArchiveImage start{};
    std::copy(image.begin(), image.end(), start.begin());
    const std::string puzzle = tessix::puzzleIn(start, 0, 4);

    // One place, timed as the saver takes it, so that the kills land all over it.
    auto started = std::chrono::steady_clock::now();
    tessix::PlaceClaim first;
    first.puzzle = puzzle;
    first.entry = {placeName(30000), 30000 * 1000 + 50};
    if (tessix::takePlace(files, first).place != 1) return fail("no first place", 0, seed);
    auto onePlace = std::chrono::steady_clock::now() - started;
    auto window = std::max<std::chrono::nanoseconds>(onePlace * 3, std::chrono::milliseconds(2));

    std::uniform_int_distribution<long long> delay(0, window.count());
    int result = 0;
    int between = 0;  // kills that left the table one place ahead of the best file
    for (int kill = 1; kill <= kills && result == 0; ++kill) {
        pid_t child = ::fork();
        if (child < 0) return fail("fork", kill, seed);
        if (child == 0) takeFirstPlacesForever(files, puzzle);
        std::this_thread::sleep_for(std::chrono::nanoseconds(delay(random.engine)));
        int signalNumber = holdable ? (kill % 2 ? SIGTERM : SIGHUP) : SIGKILL;
        ::kill(child, signalNumber);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != signalNumber) {
            result = fail("the game ended otherwise than by the signal", kill, seed);
            break;
        }
        tessix::ArchiveRead now = tessix::readArchiveFile(files);
        if (now.fault != tessix::ArchiveFault::none || !tessix::tableIsSound(now.image, 0, 4)) {
            result = fail("the archive is damaged", kill, seed);
            break;
        }
        const tessix::TopTenTable table = tessix::tableIn(now.image, 0, 4);
        Bytes best = contentOf(folder + "/ARC4BEST.TSX");
        std::vector<tessix::BestRecord> records = tessix::findBestRecords(best, 4, puzzle);
        if (records.size() > 1) result = fail("two records of one puzzle", kill, seed);
        if (records.empty()) continue;
        const tessix::BestRecord& record = records.front();
        bool inTable = std::any_of(table.begin(), table.end(), [&](const tessix::TopTenEntry& e) {
            return e.name == record.name && static_cast<std::uint32_t>(e.score) == record.score;
        });
        // Kills between the two files leave the best file behind the table, never ahead: its
        // record is in the table, or later places (each cut short before its record) have pushed
        // it out of the ten.
        const std::int32_t recordScore = static_cast<std::int32_t>(record.score);
        bool pushedOut = !tessix::beatsEntry(recordScore, table[9]);
        if (!inTable && !pushedOut) {
            result =
                fail("the best file holds " + record.name + ", whom the table lacks", kill, seed);
        }
        if (table[0].name != record.name) {
            ++between;
            if (holdable) {
                result = fail("a held signal left the table's first place " + table[0].name +
                                  " without its record (" + record.name + ")",
                              kill, seed);
            }
        }
    }
    // Had no kill landed between the two files, the test would have shown nothing.
    if (result == 0 && !holdable && between == 0) {
        result = fail("no kill landed between the table and the best file", kills, seed);
    }
    if (result == 0) {
        std::printf(
            "%d kills (seed %u, window %lld us): %d between the table and the best file; the best "
            "file never held a first place its table lacked\n",
            kills, seed, static_cast<long long>(window.count() / 1000), between);
    }
    fs::remove_all(folder);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = argc > 1 ? argv[1] : "";
    int kills = argc > 2 ? std::atoi(argv[2]) : 300;
    unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10))
                             : std::random_device{}();
    if (name == "journal-kill") return runJournal(kills, seed);
    if (name == "place-kill" || name == "place-terminate") {
        return runPlace(name == "place-terminate", kills, seed);
    }
    Scenario scenario;
    if (name == "kill-link") {
        scenario.throughLink = true;
    } else if (name == "terminate") {
        scenario.holdable = true;
    } else if (name != "kill") {
        std::fprintf(
            stderr,
            "usage: tessix_crash_test "
            "kill|kill-link|terminate|place-kill|place-terminate|journal-kill [KILLS [SEED]]\n");
        return 2;
    }
    return run(scenario, kills, seed);
}
