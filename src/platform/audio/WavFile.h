// A mono 16-bit PCM WAV file that grows as samples come; its header always tells the length
// written so far, so the file can be read while it is still being written.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace tessix {

class WavFile {
public:
    WavFile(const std::string& path, int rate);
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void append(std::span<const std::int16_t> samples);
    // Hands what was appended to the system.
    void flush();
    // Puts the length written so far into the header.
    void updateHeader();
    // The errno of the first failure, opening included; 0 while all went well. Safe to ask from
    // another thread than the writer's.
    int error() const { return error_.load(); }

private:
    // Keeps the first failure only: the later ones follow from it.
    void noteFailure();

    std::FILE* file_ = nullptr;
    std::uint32_t dataBytes_ = 0;
    std::atomic<int> error_{0};
};

}  // namespace tessix
