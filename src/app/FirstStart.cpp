#include "app/FirstStart.h"

#include "formats/ArchiveFormat.h"

namespace tessix {

int startNewFolder(Files& files, RandomSource& random, const std::vector<std::uint8_t>& manual) {
    LockResult lock = files.lock(archiveFileName);
    if (lock.error != 0) return lock.error;
    if (files.exists(archiveFileName)) return -1;
    if (int error = files.replace(archiveFileName, newArchiveImage(random)); error != 0) {
        return error;
    }
    // The manual the game's messages name; the game plays without it.
    if (!manual.empty() && !files.exists("MANUAL.DOC")) files.replace("MANUAL.DOC", manual);
    return 0;
}

}  // namespace tessix
