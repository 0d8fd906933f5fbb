// The archive file ARCHIVE.TSX as the game uses it: read whenever its tables or puzzles are needed,
// and the fields of the half in use in memory. The file itself changes only by the transactions of
// SharedArchive.h.
#pragma once

#include <string>
#include <string_view>

#include "challenge/ArchiveState.h"
#include "platform/Platform.h"

namespace tessix {

struct Io;

struct ArchiveRead;

// Reads the whole file as it is now; a file that cannot be read or has the wrong size ends the
// program.
void readArchive(ArchiveState& archive, Files& files, Io& io);
// The messages of a read or a change that failed: the missing archive, "Archive size error!!",
// or a run-time error for a file that could not be written. Returns only when nothing failed, or
// when the player gave up waiting for a lock (notWaited), which the caller then tells.
void checkArchiveRead(const ArchiveRead& file, Io& io);
[[noreturn]] void corruptArchive(Io& io);
// The table of size n into topTen; a damaged entry ends the program with "Archive is corrupt!!".
void loadTopTen(ArchiveState& archive, Io& io, int n);
void storeTopTen(ArchiveState& archive, int n);
void clearTopTen(ArchiveState& archive, int n);
std::string readPuzzle(const ArchiveState& archive, int n);
void writePuzzle(ArchiveState& archive, int n, std::string_view puzzle);
void bumpRenewalCounter(ArchiveState& archive, int n);

}  // namespace tessix
