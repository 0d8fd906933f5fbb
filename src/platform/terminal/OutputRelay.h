// Carries curses' output to the terminal through a pipe and a small thread, so that every byte
// sent to the terminal is counted. Curses writes to the pipe with plain write() calls and would
// block, or spin, on a full pipe; the thread keeps the pipe empty whatever the screen's size.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>

namespace tessix {

class OutputRelay {
public:
    // Relays to `terminalFd`, which stays owned by the caller.
    explicit OutputRelay(int terminalFd);
    ~OutputRelay();
    OutputRelay(const OutputRelay&) = delete;
    OutputRelay& operator=(const OutputRelay&) = delete;

    // The stream to hand to curses.
    FILE* stream() const { return stream_; }
    // Returns once everything written to the stream so far has reached the terminal.
    void flush();
    // Writes straight to the terminal, after what the stream holds.
    void write(std::string_view bytes);
    std::uint64_t bytesWritten() const { return bytes_.load(std::memory_order_relaxed); }
    // For a signal handler: the counter it may read and add to (lock-free).
    std::atomic<std::uint64_t>& counter() { return bytes_; }

private:
    void run();
    void forwardAvailable();

    int terminalFd_;
    int dataRead_ = -1;
    int controlRead_ = -1, controlWrite_ = -1;
    int answerRead_ = -1, answerWrite_ = -1;
    FILE* stream_ = nullptr;
    std::atomic<std::uint64_t> bytes_{0};
    std::thread thread_;
};

// Writes all bytes to a file descriptor, waiting while it is full; gives up on errors such as
// a terminal that has hung up. Safe in a signal handler.
void writeFully(int fd, const char* bytes, std::size_t length);

}  // namespace tessix
