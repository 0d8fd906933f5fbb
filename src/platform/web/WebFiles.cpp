#include "platform/web/WebFiles.h"

#include <emscripten.h>

#include <algorithm>

namespace tessix {

namespace {

// Each call answers with the size of the file read, or an error as a negative code; what the
// storage cannot do (no IndexedDB in a private window of some browsers) is a device error.
EM_ASYNC_JS(int, web_file_read, (const char* name),
            { return await tessixPage.files.read(UTF8ToString(name)); });
// The bytes the last read found, the first `count` of them.
EM_JS(void, web_file_take, (std::uint8_t * into, int count),
      { HEAPU8.set(tessixPage.files.lastRead.subarray(0, count), into); });
EM_ASYNC_JS(int, web_file_write, (const char* name, const std::uint8_t* bytes, int count), {
    return await tessixPage.files.write(UTF8ToString(name), HEAPU8.slice(bytes, bytes + count));
});
EM_ASYNC_JS(int, web_file_remove, (const char* name),
            { return await tessixPage.files.remove(UTF8ToString(name)); });
EM_ASYNC_JS(int, web_file_rename, (const char* from, const char* to),
            { return await tessixPage.files.rename(UTF8ToString(from), UTF8ToString(to)); });
// A number for the lock, once it is held.
EM_ASYNC_JS(int, web_lock, (const char* name),
            { return await tessixPage.files.lock(UTF8ToString(name)); });
EM_JS(void, web_unlock, (int hold), { tessixPage.files.unlock(hold); });

class WebHold : public FileHold {
public:
    explicit WebHold(int hold) : hold_(hold) {}
    ~WebHold() override { web_unlock(hold_); }
    WebHold(const WebHold&) = delete;
    WebHold& operator=(const WebHold&) = delete;

private:
    int hold_;
};

int errorOf(int answer) {
    return answer < 0 ? -answer : 0;
}

}  // namespace

ReadResult WebFiles::read(const std::string& name, std::size_t maxBytes) {
    const int size = web_file_read(name.c_str());
    if (size < 0) return {errorOf(size), {}};
    ReadResult result;
    result.bytes.resize(std::min(static_cast<std::size_t>(size), maxBytes));
    web_file_take(result.bytes.data(), static_cast<int>(result.bytes.size()));
    return result;
}

int WebFiles::replace(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return errorOf(web_file_write(name.c_str(), bytes.data(), static_cast<int>(bytes.size())));
}

void WebFiles::removeStaleTemporaries(const std::string&) {
    // A replace is one transaction of the storage: it leaves nothing behind.
}

LockResult WebFiles::lock(const std::string& name) {
    const int hold = web_lock(name.c_str());
    if (hold < 0) return {errorOf(hold), nullptr};
    return {0, std::make_unique<WebHold>(hold)};
}

int WebFiles::remove(const std::string& name) {
    return errorOf(web_file_remove(name.c_str()));
}

int WebFiles::rename(const std::string& from, const std::string& to) {
    return errorOf(web_file_rename(from.c_str(), to.c_str()));
}

bool WebFiles::exists(const std::string& name) {
    return web_file_read(name.c_str()) >= 0;
}

}  // namespace tessix
