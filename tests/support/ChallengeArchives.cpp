/*
 * Builds archives by overwriting the size-4 puzzle, and in one of them the size-4 table too, in
 * the first half of a fresh valid archive. The results are plain bytes, which takeTenthPlace
 * writes to the game's folder before it scripts the keys. The game plays them once the caller runs
 * the harness.
 */
#include "support/ChallengeArchives.h"

#include <algorithm>
#include <string>

#include "console/Keys.h"
#include "formats/ArchiveFormat.h"

namespace tessix::testing {

namespace {

std::vector<std::uint8_t> archiveWithFour(const int (&cells)[16]) {
    std::vector<std::uint8_t> bytes = freshArchiveBytes();
    for (int i = 0; i < 16; ++i)
        bytes[static_cast<std::size_t>(puzzleOffset(4) + i)] =
            static_cast<std::uint8_t>(128 + cells[i]);
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> archiveWithNearlySolvedFour() {
    return archiveWithFour({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 13, 14, 15, 12});
}

std::vector<std::uint8_t> archiveWithBunchedFourTable() {
    std::vector<std::uint8_t> bytes =
        archiveWithFour({0, 1, 2, 3, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12});
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "PLAYER" + std::to_string(i) + " ";
        std::copy(name.begin(), name.end(), bytes.begin() + topTenEntryOffset(4, i));
        // 6 moves x 1000 + 100 % gives 6100, stored behind the name's 8 bytes.
        auto score = encodeInt32(6100);
        std::copy(score.begin(), score.end(), bytes.begin() + topTenEntryOffset(4, i) + 8);
    }
    return bytes;
}

void takeTenthPlace(GameHarness& h, const std::vector<std::uint8_t>& archive) {
    h.writeFile(archiveFileName, archive);
    h.passStartPages();
    h.keyAt(9, keyF2);
    h.keyAt(10, keyF4);
    h.keyAt(12, keyLeft);
    // With the Left before them these make the six moves: three Left, then three Up.
    for (const KeyPress& key : {keyLeft, keyLeft, keyUp, keyUp, keyUp}) h.key(key, 0.3);
    h.keyAt(25, "A");
    for (const char* key : {"\r", "y"}) h.key(key, 0.3);
    h.key("q", 30);  // leaves the table; the renewal follows
}

}  // namespace tessix::testing
