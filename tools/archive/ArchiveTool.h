// tessix-archive: makes, shows and checks the game's archive file ARCHIVE.TSX.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tessix::archivetool {

// Exit statuses.
constexpr int statusOk = 0;
constexpr int statusFailed = 1;  // the file is missing, damaged, or could not be written
constexpr int statusUsage = 2;

// Runs one command line (without the program name); returns the exit status.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Printing an archive image for a person; the image is 960 bytes. par gives the line printed
// under each puzzle (n * n stored bytes).
using ParText = std::function<std::string(const std::uint8_t* puzzle, int n)>;
void showArchive(const std::vector<std::uint8_t>& image, std::ostream& out,
                 const ParText& par = {});

}  // namespace tessix::archivetool
