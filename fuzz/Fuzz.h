// What the fuzz targets share: reading the fuzzer's bytes as the parts of an input, and ending
// the run loudly when an invariant fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tessix::fuzz {

// Takes the input apart from the front; past its end every read gives zeros or nothing.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    // Up to `count` bytes.
    std::string_view bytes(std::size_t count) {
        std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
        std::string_view part(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return part;
    }
    std::string_view rest() { return bytes(size_ - pos_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// An invariant: when it does not hold, the input is a finding.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace tessix::fuzz
