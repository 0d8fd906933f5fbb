// The best-file reader, show-best and verify against any file. The reader's stretches are the
// whole file in order, a record reads back as its own bytes and any other stretch names its
// damage; show-best fails exactly when it says why on standard error; verify's marked file
// differs from the file only in the marks of records, and never holds with a damaged part.
//
// Input: one byte that picks the size (4, 5, 6) and whether the file is named ARCnBEST.TSX or
// its size is told by its records, then the file's bytes.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveTool.h"
#include "Fuzz.h"
#include "formats/BestFile.h"

namespace {

using tessix::fuzz::check;
namespace tool = tessix::archivetool;

void checkReader(const std::vector<std::uint8_t>& bytes, int n) {
    std::size_t next = 0;
    for (const tessix::BestFileSegment& segment : tessix::readBestFile(bytes, n)) {
        check(segment.offset == next && segment.length > 0, "stretches follow one another");
        next = segment.offset + segment.length;
        check(next <= bytes.size(), "a stretch ends inside the file");
        auto first = bytes.begin() + static_cast<std::ptrdiff_t>(segment.offset);
        std::vector<std::uint8_t> own(first, first + static_cast<std::ptrdiff_t>(segment.length));
        if (segment.record) {
            check(tessix::encodeBestRecord(*segment.record) == own, "a record is its bytes");
        } else {
            check(segment.damage != tessix::BestDamage::none,
                  "a stretch that is no record says why");
            check(segment.damageOffset >= segment.offset && segment.damageOffset <= next,
                  "the damage lies in its stretch");
        }
    }
    check(next == bytes.size(), "the stretches are the whole file");
}

void checkShowBest(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    std::ostringstream out, err;
    int status = tool::showBestFile(name, name, bytes, out, err);
    check(status == tool::statusOk || status == tool::statusFailed, "show-best: 0 or 1");
    check((status == tool::statusFailed) == !err.str().empty(), "show-best fails with a reason");
    check(status == tool::statusFailed || !out.str().empty(), "show-best shows the file");
}

void checkVerify(const std::vector<std::uint8_t>& bytes, int n) {
    std::ostringstream out;
    tool::Verification result = tool::verifyRecords(bytes, n, std::nullopt, {}, out);
    check(result.marked.size() == bytes.size(), "the marked file is as long as the file");
    int records = 0;
    bool damaged = false;
    std::size_t differ = 0;
    for (const tessix::BestFileSegment& segment : tessix::readBestFile(bytes, n)) {
        records += segment.record ? 1 : 0;
        damaged = damaged || !segment.record;
        for (std::size_t k = segment.offset; k < segment.offset + segment.length; ++k) {
            if (result.marked[k] == bytes[k]) continue;
            ++differ;
            check(segment.record && k == segment.offset, "only the marks of records change");
        }
    }
    check(differ <= static_cast<std::size_t>(records), "at most one mark per record changes");
    check(result.records == records, "every record is replayed");
    check(!(damaged && result.allHold), "a damaged part never holds");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessix::fuzz::Input input(data, size);
    const std::uint8_t pick = input.byte();
    const int n = 4 + pick % 3;
    std::string_view rest = input.rest();
    std::vector<std::uint8_t> bytes(rest.begin(), rest.end());
    checkReader(bytes, n);
    checkShowBest(bytes, (pick & 4) != 0 ? "best.bin" : tessix::bestFileName(n));
    checkVerify(bytes, n);
    return 0;
}
