// Small helpers for the tests of the file layer on the real file system.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace tessix::testing {

inline std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void putBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// n bytes, all of one value.
inline std::vector<std::uint8_t> filled(std::size_t n, std::uint8_t value) {
    return std::vector<std::uint8_t>(n, value);
}

// The names in a folder, sorted.
inline std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The names in a folder without the lock files that changes of its files leave (".NAME.lock"),
// sorted.
inline std::vector<std::string> entriesBesideLocks(const std::string& folder) {
    std::vector<std::string> names = entriesOf(folder);
    std::erase_if(names, [](const std::string& name) {
        return name.size() > 6 && name.front() == '.' && name.ends_with(".lock");
    });
    return names;
}

// How many processes wait in the kernel for a lock on the file (from /proc/locks, whose waiters
// are the lines with "->" and the file's device and inode).
inline int lockWaiters(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    std::ifstream locks("/proc/locks");
    const std::string ending = ":" + std::to_string(info.st_ino) + " ";
    int waiting = 0;
    for (std::string line; std::getline(locks, line);) {
        if (line.find("->") != std::string::npos && line.find(ending) != std::string::npos) {
            ++waiting;
        }
    }
    return waiting;
}

inline struct stat lstatOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info;
}

// For a child forked while the parent holds a file's lock: the lock on the file itself belongs to
// the open file, which the child shares until it closes it, so that the parent's letting go would
// not free it.
inline void dropInheritedFiles() {
    for (int fd = 3; fd < 1024; ++fd) ::close(fd);
}

// Runs the body in a child process and gives its exit status, or 128 + the signal that ended it.
inline int inChild(const std::function<int()>& body) {
    pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int raw = 0;
    ::waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The user the permission tests run as: the caller when it is not root, which permissions bind
// anyway; otherwise nobody, which a child becomes. Empty when there is no such user.
inline std::optional<std::pair<uid_t, gid_t>> unprivilegedUser() {
    if (::geteuid() != 0) return std::pair{::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) return std::nullopt;
    return std::pair{nobody->pw_uid, nobody->pw_gid};
}

// Runs the body in a child as that user; the status as inChild gives it.
inline int asUnprivileged(const std::function<int()>& body) {
    auto user = unprivilegedUser();
    return inChild([&] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user->second) != 0 ||
                                 ::setuid(user->first) != 0)) {
            return 125;
        }
        return body();
    });
}

}  // namespace tessix::testing
