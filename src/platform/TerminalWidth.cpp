/*
 * Asks the terminal driver for its width, after isatty has ruled out files and pipes, which must
 * not get the fallback of 80.
 */
#include "platform/TerminalWidth.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tessix {

std::optional<int> terminalColumns(int fd) {
    if (::isatty(fd) == 0) return std::nullopt;
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
    return size.ws_col;
}

}  // namespace tessix
