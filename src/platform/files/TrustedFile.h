// A file whose settings hold for every user of the machine, such as the game's configuration in
// /etc: it counts only where nobody but root (or the user himself, who could as well run a game
// of his own) can change it, nor any folder on its way, nor put a link in its place.
#pragma once

#include <cstddef>
#include <string>

namespace tessix {

struct TrustedText {
    bool found = false;   // false for a file that is not there (nor a folder on its way)
    std::string text;     // its bytes, when found
    std::string problem;  // why it cannot be used; empty when it can, or is not there
};

// Reads the file at the absolute path, opened from / one step at a time following no link:
// every folder on the way and the file itself owned by root or by the user, writable by nobody
// else (a sticky folder such as /tmp excepted, where nobody may take another's name away), the
// file a regular one of at most maxBytes. An empty path is a file that is not there.
TrustedText readTrustedFile(const std::string& path, std::size_t maxBytes);

}  // namespace tessix
