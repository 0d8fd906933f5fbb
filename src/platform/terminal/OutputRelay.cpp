/*
 * Moves what is printed to a stdio stream through a pipe to the terminal on a separate thread,
 * counting the bytes. Two more pipes carry one-byte requests to that thread and its answers back,
 * so a caller can wait until its output has been passed on. Direct writes flush first, which keeps
 * the bytes in order. The pipes and the stream must exist before the thread starts, and the thread
 * must have ended before they are closed.
 */
#include "platform/terminal/OutputRelay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tessix {

namespace {

constexpr char flushRequest = 'f';
constexpr char stopRequest = 'q';
constexpr char done = 'd';

void makePipe(int& readEnd, int& writeEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    readEnd = fds[0];
    writeEnd = fds[1];
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

char readByte(int fd) {
    char byte = 0;
    while (::read(fd, &byte, 1) < 0 && errno == EINTR) {
    }
    return byte;
}

void writeByte(int fd, char byte) {
    while (::write(fd, &byte, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace

void writeFully(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, -1);
        } else {
            return;
        }
    }
}

OutputRelay::OutputRelay(int terminalFd) : terminalFd_(terminalFd) {
    int dataWrite = -1;
    makePipe(dataRead_, dataWrite);
    makePipe(controlRead_, controlWrite_);
    makePipe(answerRead_, answerWrite_);
    // Only the read end is non-blocking: forwardAvailable can then drain until nothing is left,
    // while writes to the stream still wait for room.
    fcntl(dataRead_, F_SETFL, O_NONBLOCK);
    stream_ = fdopen(dataWrite, "w");
    if (!stream_) throw std::runtime_error("cannot open the output stream");

    // The thread takes no signals: they belong to the game's thread, which handles them.
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so signals are blocked just before the
    // start and the old mask is put back after it.
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

OutputRelay::~OutputRelay() {
    fflush(stream_);
    writeByte(controlWrite_, stopRequest);
    thread_.join();
    fclose(stream_);
    closeFd(dataRead_);
    closeFd(controlRead_);
    closeFd(controlWrite_);
    closeFd(answerRead_);
    closeFd(answerWrite_);
}

void OutputRelay::flush() {
    fflush(stream_);
    writeByte(controlWrite_, flushRequest);
    readByte(answerRead_);
}

void OutputRelay::write(std::string_view bytes) {
    flush();
    writeFully(terminalFd_, bytes.data(), bytes.size());
    bytes_.fetch_add(bytes.size(), std::memory_order_relaxed);
}

void OutputRelay::forwardAvailable() {
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(dataRead_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // A negative result here normally means the pipe is empty for now; zero means its write
        // end is closed.
        if (got <= 0) return;
        writeFully(terminalFd_, buffer, static_cast<std::size_t>(got));
        bytes_.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_relaxed);
    }
}

void OutputRelay::run() {
    for (;;) {
        pollfd fds[2] = {{dataRead_, POLLIN, 0}, {controlRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        if (fds[0].revents & (POLLIN | POLLHUP)) forwardAvailable();
        if (fds[1].revents & POLLIN) {
            // Everything written before the request is in the pipe by now.
            const char request = readByte(controlRead_);
            // Drains again, since bytes may have arrived after poll looked at the data pipe. A
            // stop request also gets this last drain, but no answer, because the destructor waits
            // by joining.
            forwardAvailable();
            if (request == stopRequest) return;
            writeByte(answerWrite_, done);
        }
    }
}

}  // namespace tessix
