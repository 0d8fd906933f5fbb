// A place saved while another game holds the shared files' lock: after a moment the player reads
// what the game waits for, and then the place lands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "app/StartUp.h"
#include "console/Keys.h"
#include "formats/ArchiveFormat.h"
#include "platform/files/FileFixtures.h"
#include "platform/headless/Headless.h"
#include "sound/RecordingPlayer.h"
#include "sound/TimelinePlayer.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

// The game's folder, whose lock is held by another game for a while: the wait's notice is said
// as the lock is asked for.
class HeldFiles : public Files {
public:
    // Keeps only a reference, so the wrapped files must outlive this object.
    explicit HeldFiles(Files& files) : files_(files) {}
    ReadResult read(const std::string& name, std::size_t maxBytes) override {
        return files_.read(name, maxBytes);
    }
    int replace(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
        return files_.replace(name, bytes);
    }
    void removeStaleTemporaries(const std::string& name) override {
        files_.removeStaleTemporaries(name);
    }
    // Calls the notice on every lock request before passing it on, so the waiting message appears
    // without a second process holding the lock. The real lock is then taken as usual, and its
    // result goes back unchanged.
    LockResult lock(const std::string& name) override {
        if (notice) notice();
        return files_.lock(name);
    }
    int remove(const std::string& name) override { return files_.remove(name); }
    int rename(const std::string& from, const std::string& to) override {
        return files_.rename(from, to);
    }
    bool exists(const std::string& name) override { return files_.exists(name); }
    // Kept here and not passed to the wrapped files, so lock() above is the one place that says
    // it. An empty notice switches it off.
    void setWaitNotice(WaitNotice given) override { notice = std::move(given); }

    WaitNotice notice;

private:
    Files& files_;
};

TEST(WaitingForSave, SaysWhatItWaitsForAndThenSavesThePlace) {
    HeadlessPlatform host;
    // The game gets this wrapper in place of host.files, so its lock requests pass through lock()
    // above.
    HeldFiles files(host.files);
    Platform platform{host.terminal, host.clock, files, host.random, ""};
    RecordingSink output;
    TimelinePlayer timeline{host.clock, output};
    RecordingPlayer player{host.clock, timeline};
    Game game{platform, player};

    std::vector<std::uint8_t> archive = testing::freshArchiveBytes();
    // Two moves from solved: the gap (0) is at index 10. Left slides 11 from index 11 into it,
    // then up slides 12 from index 15 to index 11, leaving 1 to 15 in order with the gap last.
    const int cells[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12};
    for (int i = 0; i < 16; ++i) {
        // A cell is stored as 128 plus its number, so the gap is 128 and tile 15 is 143.
        archive[static_cast<std::size_t>(puzzleOffset(4) + i)] =
            static_cast<std::uint8_t>(128 + cells[i]);
    }
    testing::putBytes(host.folder.path() + "/ARCHIVE.TSX", archive);
    // Pairs of time and key, in rising order. The keys at 12 and 12.5 are the two solving moves,
    // and those from 25 type the name.
    for (const auto& [at, key] : std::vector<std::pair<double, testing::Press>>{{1, "x"},
                                                                                {2, "x"},
                                                                                {9, keyF2},
                                                                                {10, keyF4},
                                                                                {12, keyLeft},
                                                                                {12.5, keyUp},
                                                                                {25, "A"},
                                                                                {25.3, "n"},
                                                                                {25.6, "n"},
                                                                                {25.9, keyEnter},
                                                                                {26.2, "y"}}) {
        host.terminal.keyAt(at, key.input);
    }
    // Both flags latch, because a later page may overwrite the text before the checks run.
    bool waitingShown = false;
    bool tableShown = false;
    host.terminal.onPresent = [&](const Page& page) {
        // Both rows must match on the same presented page.
        if (page.rowText(18).substr(59, 19) == "Waiting For Another" &&
            page.rowText(19).substr(59, 14) == "Game's Save...") {
            waitingShown = true;
        }
        if (page.rowText(2).find("Top 10 for TESSIX Challenge 4!") != std::string::npos) {
            tableShown = true;
        }
    };
    // The script running out ends the run by an exception, caught here so that the checks below
    // still happen.
    try {
        runProgram(game);
    } catch (const ScriptExhausted&) {
    }
    EXPECT_TRUE(waitingShown);
    EXPECT_TRUE(tableShown);
    std::vector<std::uint8_t> saved = testing::bytesOf(host.folder.path() + "/ARCHIVE.TSX");
    // Stops the test on a short or absent file, before the iterators below could run past its end.
    ASSERT_EQ(saved.size(), 960u);
    // The name fills the first eight bytes of the entry, so "Ann" is followed by five spaces.
    EXPECT_EQ(std::string(saved.begin() + topTenEntryOffset(4, 1),
                          saved.begin() + topTenEntryOffset(4, 1) + 8),
              "Ann     ");
    // The notice belongs to the save: no later wait says it.
    EXPECT_FALSE(files.notice);
}

}  // namespace
}  // namespace tessix
