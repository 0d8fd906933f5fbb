// tessix-archive: makes, shows and checks the game's archive file ARCHIVE.TSX.
#pragma once

#include <cstdint>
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

// Printing an archive image for a person; the image is 960 bytes.
void showArchive(const std::vector<std::uint8_t>& image, std::ostream& out);

// Printing a best file for a person; name is the file's name without its folder, which gives the
// puzzle size (ARC4BEST.TSX). Returns the exit status.
int showBestFile(const std::string& path, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, std::ostream& out, std::ostream& err);

}  // namespace tessix::archivetool
