/*
 * Runs the game on scripted keys and carries test data between memory, the game's folder and the
 * screen. freshArchiveBytes builds an archive byte by byte, and writeFreshArchive stores it, which
 * has to happen before the game reads its archive. run turns the exception for a used-up script
 * into an empty result, so a test can stop a game midway.
 */
#include "support/GameHarness.h"

#include <fstream>
#include <iterator>

#include "app/StartUp.h"

namespace tessix::testing {

std::optional<int> GameHarness::run() {
    try {
        return runProgram(game);
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
}

std::vector<std::uint8_t> freshArchiveBytes() {
    std::vector<std::uint8_t> bytes(960, 0);
    for (int base : {0, 480}) {
        for (int n = 4; n <= 6; ++n) {
            // Each half gives a puzzle 40 bytes, so sizes 4, 5 and 6 start at 0, 40 and 80. A tile
            // is stored as 128 plus its number, and 128 alone is the empty cell.
            int puzzle = base + 40 * (n - 4);
            for (int cell = 1; cell < n * n; ++cell)
                bytes[puzzle + cell - 1] = static_cast<std::uint8_t>(128 + cell);
            bytes[puzzle + n * n - 1] = 128;
            for (int i = 1; i <= 10; ++i) {
                // Entries take 12 bytes, a name of 8 and a score of 4. In the first half, size 4,
                // place 1 is at 480 + 12 - 372 = 120, and size 6, place 10 is at 468, ending the
                // half at 480.
                int entry = base + 120 * n + 12 * i - 372;
                std::string name = "NO NAME ";
                for (int c = 0; c < 8; ++c) bytes[entry + c] = static_cast<std::uint8_t>(name[c]);
                // The score is moves * 1000 plus efficiency, so this is 32767 moves at 0 %, stored
                // lowest byte first.
                std::uint32_t score = 32767000;
                for (int b = 0; b < 4; ++b)
                    bytes[entry + 8 + b] = static_cast<std::uint8_t>(score >> (8 * b));
            }
        }
    }
    return bytes;
}

std::vector<std::uint8_t> GameHarness::writeFreshArchive() {
    auto bytes = freshArchiveBytes();
    writeFile("ARCHIVE.TSX", bytes);
    return bytes;
}

void GameHarness::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(host.folder.path() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> GameHarness::readFile(const std::string& name) {
    std::ifstream in(host.folder.path() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string GameHarness::text(int row, int column, int length) const {
    std::string result;
    for (int c = column; c < column + length; ++c)
        result += static_cast<char>(screen().at(row, c).ch);
    return result;
}

}  // namespace tessix::testing
