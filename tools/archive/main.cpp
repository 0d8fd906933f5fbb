#include <iostream>

#include "ArchiveTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tessix::archivetool::runTool(args, std::cout, std::cerr);
}
