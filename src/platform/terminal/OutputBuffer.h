// Everything the game sends to the terminal goes through one buffer, written by the game's own
// thread and sent at once when a terminal call ends, and every byte sent is counted.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessix {

// Writes all bytes to a file descriptor, waiting while it is full, and counts what was written.
// Gives up on errors such as a terminal that has hung up, and when `stop` is set while a write
// is interrupted. Safe in a signal handler.
bool writeFully(int fd, const char* bytes, std::size_t length, std::atomic<std::uint64_t>& counter,
                const volatile std::sig_atomic_t* stop = nullptr);

class OutputBuffer {
public:
    explicit OutputBuffer(int fd) : fd_(fd) {}

    // What is waiting to be sent; the screen writer appends to it directly.
    std::string& pending() { return pending_; }
    void append(std::string_view bytes) { pending_ += bytes; }
    // Sends what is waiting. A write interrupted while `stop` is set ends the attempt.
    void flush(const volatile std::sig_atomic_t* stop = nullptr);
    std::uint64_t bytesWritten() const { return counter_.load(std::memory_order_relaxed); }
    // For a signal handler: the counter it may add to (lock-free).
    std::atomic<std::uint64_t>& counter() { return counter_; }

private:
    int fd_;
    std::string pending_;
    std::atomic<std::uint64_t> counter_{0};
};

}  // namespace tessix
