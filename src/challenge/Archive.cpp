#include "challenge/Archive.h"

#include <algorithm>

#include "app/Game.h"
#include "challenge/ArchiveFormat.h"

namespace tessix {

std::array<std::uint8_t, 4> encodeInt32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::uint32_t decodeInt32(const std::uint8_t* bytes) {
    return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void readArchive(Game& game) {
    armHandler(game, ErrorHandler::archiveLoad);
    // One byte more than an archive, so that a longer file shows as too long unread.
    ReadResult file = game.os.files.read(archiveFileName, archiveSize + 1);
    if (file.error != 0) {
        runTimeError(game, file.error);
        return;
    }
    if (file.bytes.size() != static_cast<std::size_t>(archiveSize)) {
        fatalMessage(game, {"Archive size error!!"});
    }
    std::copy(file.bytes.begin(), file.bytes.end(), game.archive.archiveImage.begin());
    disarmHandler(game);
}

// The old program truncated the file and wrote it again, so a crash or a full disk lost every
// table; the file is now replaced as a whole or not at all.
void writeArchive(Game& game) {
    const auto& image = game.archive.archiveImage;
    int error = game.os.files.replace(archiveFileName, {image.begin(), image.end()});
    if (error != 0) runTimeError(game, error);
}

static std::uint8_t* fieldAt(Game& game, int offset) {
    return game.archive.archiveImage.data() + game.archive.archiveBase + offset;
}

void loadTopTen(Game& game, int n) {
    for (int i = 1; i <= 10; ++i) {
        const std::uint8_t* entry = fieldAt(game, topTenEntryOffset(n, i));
        TopTenEntry& place = game.archive.topTen[static_cast<std::size_t>(i - 1)];
        place.name.assign(entry, entry + topTenNameLength);
        place.score = static_cast<std::int32_t>(decodeInt32(entry + topTenNameLength));
        if (checkTopTenEntry(entry) != EntryCheck::ok) fatalMessage(game, {"Archive is corrupt!!"});
    }
}

void storeTopTen(Game& game, int n) {
    for (int i = 1; i <= 10; ++i) {
        std::uint8_t* entry = fieldAt(game, topTenEntryOffset(n, i));
        const TopTenEntry& place = game.archive.topTen[static_cast<std::size_t>(i - 1)];
        std::string name = place.name;
        name.resize(topTenNameLength, ' ');
        std::copy(name.begin(), name.end(), entry);
        auto score = encodeInt32(static_cast<std::uint32_t>(place.score));
        std::copy(score.begin(), score.end(), entry + topTenNameLength);
    }
}

void clearTopTen(Game& game, int n) {
    const auto empty = emptyTopTenEntry();
    for (int i = 1; i <= 10; ++i) {
        std::copy(empty.begin(), empty.end(), fieldAt(game, topTenEntryOffset(n, i)));
    }
}

std::string readPuzzle(Game& game, int n) {
    const std::uint8_t* first = fieldAt(game, puzzleOffset(n));
    return std::string(first, first + n * n);
}

void writePuzzle(Game& game, int n, std::string_view puzzle) {
    std::size_t length = std::min(puzzle.size(), static_cast<std::size_t>(n * n));
    std::copy_n(puzzle.begin(), length, fieldAt(game, puzzleOffset(n)));
}

void bumpRenewalCounter(Game& game, int n) {
    std::uint8_t* field = fieldAt(game, renewalCounterOffset(n));
    std::uint32_t count = decodeInt32(field);
    // A value that does not fit the counter's range restarts it like a full one.
    if (count == renewalCounterWrap || count >= 0x80000000u) count = 0;
    auto bytes = encodeInt32(count + 1);
    std::copy(bytes.begin(), bytes.end(), field);
}

}  // namespace tessix
