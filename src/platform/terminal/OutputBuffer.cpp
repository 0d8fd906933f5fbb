/*
 * Sends the collected terminal bytes in a loop that moves past each partial write and counts only
 * what the descriptor accepted, so the count stays right when sending ends midway.
 */
#include "platform/terminal/OutputBuffer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tessix {

bool writeFully(int fd, const char* bytes, std::size_t length, std::atomic<std::uint64_t>& counter,
                const volatile std::sig_atomic_t* stop) {
    while (length > 0) {
        const ssize_t written = write(fd, bytes, length);
        if (written > 0) {
            counter.fetch_add(static_cast<std::uint64_t>(written), std::memory_order_relaxed);
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        // The stop flag is looked at only after an interruption; with it clear or null, the same
        // bytes are tried again.
        if (written < 0 && errno == EINTR) {
            if (stop != nullptr && *stop != 0) return false;
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Someone made the terminal non-blocking: wait until it takes more.
            pollfd ready{fd, POLLOUT, 0};
            if (poll(&ready, 1, -1) < 0 && errno == EINTR && stop != nullptr && *stop != 0) {
                return false;
            }
            continue;
        }
        return false;
    }
    return true;
}

void OutputBuffer::flush(const volatile std::sig_atomic_t* stop) {
    if (pending_.empty()) return;
    writeFully(fd_, pending_.data(), pending_.size(), counter_, stop);
    // Cleared whatever the result, so bytes left over from a failed or stopped write are not sent
    // by the next flush.
    pending_.clear();
}

}  // namespace tessix
