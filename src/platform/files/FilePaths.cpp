/*
 * Splits and joins paths as plain text, and follows a chain of links by hand with lstat and
 * readlink, one link per round. followLinks uses the splitting and joining to resolve each
 * relative target, and it hands back the last lstat result, so a caller learns the kind and mode
 * of the file at the end as well as its path. Nothing is opened or changed here.
 */
#include "platform/files/FilePaths.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace tessix {

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int maxLinks = 40;

}  // namespace

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    // A trailing slash leaves an empty name: "a/b/" gives the folder "a/b" and the name "".
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

LinkEnd followLinks(const std::string& path) {
    LinkEnd end;
    end.path = path;
    // Rounds 0 to 40 allow 41 lookups: a chain of 40 links still gets its end looked at in the
    // last round, while a 41st link falls out of the loop as linkLoop.
    for (int links = 0; links <= maxLinks; ++links) {
        if (::lstat(end.path.c_str(), &end.info) != 0) {
            // A link to a missing file ends at that file, to be made there.
            if (errno != ENOENT) end.fault = faultFor(errno);
            return end;
        }
        if (!S_ISLNK(end.info.st_mode)) {
            end.exists = true;
            return end;
        }
        std::array<char, 4096> target{};
        ssize_t length = ::readlink(end.path.c_str(), target.data(), target.size());
        if (length < 0) {
            end.fault = faultFor(errno);
            return end;
        }
        if (length == 0) {
            end.fault = FileFault::badName;
            return end;
        }
        // readlink cuts a long target without an error, so a full buffer cannot be told from a cut
        // one and is refused.
        if (static_cast<std::size_t>(length) == target.size()) {
            end.fault = FileFault::nameTooLong;
            return end;
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        // A relative target counts from the link's own folder: "a/b" leading to "../c" becomes
        // "a/../c".
        end.path = next.front() == '/' ? next : joinPath(folderOf(end.path), next);
    }
    end.fault = FileFault::linkLoop;
    return end;
}

FileFault missingFault(const std::string& path) {
    struct stat info {};
    if (::stat(folderOf(path).c_str(), &info) != 0) return FileFault::pathNotFound;
    return FileFault::notFound;
}

}  // namespace tessix
