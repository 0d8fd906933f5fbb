#include "platform/files/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/UniqueFd.h"
#include "platform/files/FileRead.h"

namespace tessix {

namespace {

class Mapping : public FileView {
public:
    Mapping(void* address, std::size_t length) : address_(address), length_(length) {}
    ~Mapping() override { ::munmap(address_, length_); }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    const std::uint8_t* data() const override { return static_cast<std::uint8_t*>(address_); }
    std::size_t size() const override { return length_; }

private:
    void* address_;
    std::size_t length_;
};

MappedContent copied(const std::string& path, std::size_t maxBytes) {
    FileContent content = readFile(path, maxBytes);
    MappedContent result;
    result.fault = content.fault;
    if (content.fault == FileFault::none) {
        result.view = std::make_shared<CopiedView>(std::move(content.bytes));
    }
    return result;
}

}  // namespace

MappedContent mapFile(const std::string& path, std::size_t maxBytes) {
    MappedContent result;
    struct stat info {};
    // Devices, pipes and the like go the way of readFile, which neither opens nor blocks on them.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return copied(path, maxBytes);
    OpenedFile opened = openForReading(path);
    if (opened.fault != FileFault::none) {
        result.fault = opened.fault;
        return result;
    }
    info = opened.info;
    const UniqueFd& fd = opened.fd;
    // A file with more than one name is written in place, which a mapping would show as it
    // happens, half-written or cut short under it: it is copied under the read's lock instead.
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) return copied(path, maxBytes);
    const auto length = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0)), maxBytes);
    // An empty file has no mapping; files that do not give their length (those of /proc) have
    // none that holds their content.
    if (length == 0) return copied(path, maxBytes);
    void* address =
        ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (address == MAP_FAILED) return copied(path, maxBytes);
    result.view = std::make_shared<Mapping>(address, static_cast<std::size_t>(length));
    return result;
}

}  // namespace tessix
