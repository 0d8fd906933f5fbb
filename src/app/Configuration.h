// The machine's settings for every player, from the game's configuration file (the package's is
// /etc/tessix.conf): lines of "name = value", blank lines and lines that start with '#'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessix {

struct Configuration {
    // "shell = off": Ctrl+End opens no shell, for a machine that offers the game and nothing else.
    bool shell = true;
};

struct ConfigurationReading {
    Configuration settings;
    // One line each for what the file says that the game does not understand, naming the file
    // and the line: such a file is not played with, since a setting the admin mistyped would
    // otherwise silently be the default (a shell on a machine that means to offer none).
    std::vector<std::string> problems;
};

ConfigurationReading parseConfiguration(std::string_view text, std::string_view fileName);

}  // namespace tessix
