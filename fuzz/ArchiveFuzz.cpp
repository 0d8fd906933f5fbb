// The archive checks against any file: a file is reported fine exactly when it is 960 bytes
// whose every top-ten entry passes the game's entry check and whose every puzzle is a solvable
// arrangement of each tile once, and every problem reported has words.
//
// Input: the file's bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "Fuzz.h"
#include "formats/ArchiveFormat.h"

namespace {

using tessix::fuzz::check;

bool halfIsFine(const std::vector<std::uint8_t>& bytes, int base) {
    for (int n : tessix::challengeSizes) {
        const std::uint8_t* puzzle = bytes.data() + base + tessix::puzzleOffset(n);
        std::string_view board(reinterpret_cast<const char*>(puzzle), std::size_t(n * n));
        if (!tessix::isPermutation(board, n) || !tessix::isSolvable(board, n)) return false;
        for (int place = 1; place <= 10; ++place) {
            const std::uint8_t* entry = bytes.data() + base + tessix::topTenEntryOffset(n, place);
            if (tessix::checkTopTenEntry(entry) != tessix::EntryCheck::ok) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    std::vector<std::string> problems = tessix::archiveProblems(bytes);
    for (const std::string& problem : problems) check(!problem.empty(), "a problem has words");
    bool fine = size == tessix::archiveSize && halfIsFine(bytes, 0) &&
                halfIsFine(bytes, tessix::halfArchiveSize);
    check(problems.empty() == fine, "fine exactly when every puzzle and entry is");
    return 0;
}
