/*
 * Squeezes a table of move counts into four bits an entry by storing half the excess of each count
 * over the group's Manhattan distance. pack checks the sizes, then a recursive walk visits the
 * placements in entry order and fills the nibbles, giving up at the first entry that does not fit.
 * The finished table reads through a pointer into shared storage, which copies of the table keep
 * alive together.
 */
#include "solver/PackedTable.h"

#include <stdexcept>

namespace tessix::solver {

namespace {

// Walks the placements in the order of their table entries (the last tile's cell changing
// fastest, each tile over the cells its predecessors leave free, lowest first), keeping the
// Manhattan distance as it goes.
class Packer {
public:
    Packer(const Pattern& pattern, const std::vector<std::uint8_t>& entries)
        : n_(pattern.boardSize),
          tiles_(pattern.tiles),
          entries_(entries),
          bytes_(PackedTable::byteCount(entries.size())) {}

    bool run() { return place(0, 0, 0) && next_ == entries_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    bool place(std::size_t i, std::uint32_t occupied, int manhattan) {
        if (i == tiles_.size()) {
            const int entry = entries_[next_];
            const int excess = entry - manhattan;
            if (entry == unreachedEntry || excess < 0 || excess % 2 != 0 || excess > 30)
                return false;
            // Entry 5 with a count of 14 and a distance of 8 has an excess of 6, stored as 3 in
            // the high half of byte 2. The |= relies on bytes_ starting out as zeros.
            bytes_[next_ >> 1] |= static_cast<std::uint8_t>((excess / 2) << ((next_ & 1u) * 4));
            ++next_;
            return true;
        }
        for (int cell = 0; cell < n_ * n_; ++cell) {
            if ((occupied >> cell) & 1u) continue;
            if (!place(i + 1, occupied | 1u << cell,
                       manhattan + boardManhattan(n_, tiles_[i], cell))) {
                return false;
            }
        }
        return true;
    }

    const int n_;
    const std::vector<int>& tiles_;
    const std::vector<std::uint8_t>& entries_;
    std::vector<std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

}  // namespace

PackedTable::PackedTable(std::vector<std::uint8_t> nibbles, std::size_t entries)
    : PackedTable(std::make_shared<CopiedView>(std::move(nibbles)), 0, entries) {}

PackedTable::PackedTable(std::shared_ptr<const FileView> storage, std::size_t at,
                         std::size_t entries)
    : storage_(std::move(storage)), entries_(entries) {
    // Testing the size against `at` first keeps the unsigned subtraction from wrapping. The match
    // is exact, so nothing may follow the table in its storage.
    if (!storage_ || storage_->size() < at || storage_->size() - at != byteCount(entries_))
        throw std::invalid_argument("a packed table cut short");
    nibbles_ = storage_->data() + at;
}

std::optional<PackedTable> PackedTable::pack(const Pattern& pattern,
                                             const std::vector<std::uint8_t>& entries) {
    // The count must match before the walk starts, since the walk reads one entry for each
    // placement without a range check.
    if (pattern.boardSize < 4 || pattern.boardSize > 5 ||
        entries.size() != patternEntryCount(pattern)) {
        return std::nullopt;
    }
    Packer packer(pattern, entries);
    if (!packer.run()) return std::nullopt;
    return PackedTable(packer.take(), entries.size());
}

}  // namespace tessix::solver
