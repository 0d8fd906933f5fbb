// The program's own settings: what start-up reads from the command line and the colours of the
// highlighted key boxes.
#pragma once

#include <string>

#include "console/Block.h"

namespace tessix {

struct Settings {
    std::string commandLine;
    ColourMap highlightMap{};
};

}  // namespace tessix
