// The width of the terminal a program writes its messages to, for a line that is rewritten in
// place and so must never wrap.
#pragma once

#include <optional>

namespace tessix {

// The columns of the terminal on the file descriptor; nothing when it is no terminal (a file, a
// pipe). A terminal that gives no size counts as 80 columns wide.
std::optional<int> terminalColumns(int fd);

}  // namespace tessix
