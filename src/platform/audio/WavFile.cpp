/*
 * Writes 16-bit mono samples after a 44-byte header whose two length fields are corrected as the
 * data grows. The constructor writes the header for an empty file, append adds samples and counts
 * their bytes, and updateHeader goes back to put that count in place. Failures do not stop the
 * writing: the first errno is kept in an atomic, which another thread may read.
 */
#include "platform/audio/WavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tessix {

namespace {

constexpr long headerBytes = 44;

// Lowest byte first, whatever the machine's own order: 48000 is 0xBB80, so four bytes of it are 80
// BB 00 00.
void putLittle(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Close-on-exec from the start, so that a shell started from the game never holds the file
// (fopen cannot ask for that but through an extension of its mode string).
std::FILE* openForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        // close may overwrite errno, and the constructor's noteFailure still needs the reason
        // fdopen gave.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

WavFile::WavFile(const std::string& path, int rate) : file_(openForWriting(path)) {
    if (!file_) {
        noteFailure();
        return;
    }
    std::array<std::uint8_t, headerBytes> header{};
    auto text = [&](int at, const char* four) {
        for (int i = 0; i < 4; ++i)
            header[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(four[i]);
    };
    auto rateBytes = static_cast<std::uint32_t>(rate);
    text(0, "RIFF");
    // The RIFF length leaves out its own eight bytes, the tag and the length itself: 36 while
    // there are no samples.
    putLittle(&header[4], headerBytes - 8, 4);
    text(8, "WAVE");
    text(12, "fmt ");
    putLittle(&header[16], 16, 4);
    putLittle(&header[20], 1, 2);  // PCM
    putLittle(&header[22], 1, 2);  // mono
    putLittle(&header[24], rateBytes, 4);
    // Bytes per second, at two bytes a sample: 96000 for a rate of 48000. The next field is the
    // size of one sample frame.
    putLittle(&header[28], rateBytes * 2, 4);
    putLittle(&header[32], 2, 2);
    putLittle(&header[34], 16, 2);
    text(36, "data");
    putLittle(&header[40], 0, 4);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) noteFailure();
}

void WavFile::noteFailure() {
    int expected = 0;
    // The exchange succeeds only while the value is still 0, so a later failure cannot replace the
    // first. EIO stands in when errno is 0, since storing 0 would read as success.
    error_.compare_exchange_strong(expected, errno != 0 ? errno : EIO);
}

WavFile::~WavFile() {
    if (!file_) return;
    updateHeader();
    std::fclose(file_);
}

void WavFile::append(std::span<const std::int16_t> samples) {
    if (!file_) return;
    std::array<std::uint8_t, 2 * 1024> bytes;
    std::size_t done = 0;
    while (done < samples.size()) {
        // At most 1024 samples go through the buffer at a time, so 2500 samples take rounds of
        // 1024, 1024 and 452.
        std::size_t n = std::min(samples.size() - done, bytes.size() / 2);
        for (std::size_t i = 0; i < n; ++i) {
            // Going through the unsigned type keeps the two's complement bits: -2 becomes 0xFFFE
            // and is stored as FE FF.
            putLittle(&bytes[2 * i], static_cast<std::uint16_t>(samples[done + i]), 2);
        }
        std::size_t written = std::fwrite(bytes.data(), 1, 2 * n, file_);
        if (written != 2 * n) noteFailure();
        dataBytes_ += static_cast<std::uint32_t>(written);
        done += n;
    }
}

void WavFile::flush() {
    if (file_ && std::fflush(file_) != 0) noteFailure();
}

void WavFile::updateHeader() {
    if (!file_) return;
    std::array<std::uint8_t, 4> size;
    // After 1000 samples dataBytes_ is 2000: this field gets 2036 and the one at byte 40 gets
    // 2000.
    putLittle(size.data(), dataBytes_ + headerBytes - 8, 4);
    std::fseek(file_, 4, SEEK_SET);
    std::fwrite(size.data(), 1, 4, file_);
    putLittle(size.data(), dataBytes_, 4);
    std::fseek(file_, 40, SEEK_SET);
    std::fwrite(size.data(), 1, 4, file_);
    // Back to the end, or the next append would overwrite the samples after the header.
    std::fseek(file_, 0, SEEK_END);
    // ferror also catches a failed write whose result was not looked at above.
    if (std::fflush(file_) != 0 || std::ferror(file_)) noteFailure();
}

}  // namespace tessix
