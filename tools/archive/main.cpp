#include <signal.h>

#include <iostream>

#include "ArchiveTool.h"

int main(int argc, char** argv) {
    // Past the file-size limit (ulimit -f) a write then fails with its error, which the tool
    // reports, instead of the kernel ending the tool half-way.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);

    std::vector<std::string> args(argv + 1, argv + argc);
    return tessix::archivetool::runTool(args, std::cout, std::cerr);
}
