/*
 * Finds the user's cache folder from the environment, makes it with whatever parents are missing,
 * and returns either its path or the reason there is none. A failure at any step leaves the path
 * empty, so callers can test that alone.
 */
#include "platform/files/CacheFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tessix {

namespace {

// Makes each missing folder along the path; the folders of a user's cache are private to them.
bool makeFolders(const std::string& path, std::string& error) {
    // For "/home/u/.cache/tessix" the rounds make "/home", "/home/u", "/home/u/.cache" and then
    // the whole path, when no slash is left. The search starts at 1 to pass over the leading
    // slash.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = "cannot make the folder " + folder + ": " + std::strerror(errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // mkdir says EEXIST for a plain file too, so only this check tells that the path really ends
    // in a folder.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = path + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

CacheFolder tessixCacheFolder() {
    std::string base;
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    if (cacheHome != nullptr && cacheHome[0] == '/') {
        base = cacheHome;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') {
            return {"", "neither XDG_CACHE_HOME nor HOME names a folder"};
        }
        base = std::string(home) + "/.cache";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    CacheFolder folder{base + "/tessix", ""};
    if (!makeFolders(folder.path, folder.error)) folder.path.clear();
    return folder;
}

}  // namespace tessix
