// tessix-archive: makes, shows and checks the game's archive file ARCHIVE.TSX.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/DirectoryFiles.h"

namespace tessix::archivetool {

// A file named on the command line, reached through the folder that holds it.
struct FileArg {
    std::string path;
    DirectoryFiles files;
    std::string name;
};
FileArg locate(const std::string& path);

// A file fault in plain words, for the tool's messages.
std::string faultText(FileFault fault);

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

// Printing a best file for a person; name is the file's name without its folder, which gives the
// puzzle size (ARC4BEST.TSX). Returns the exit status.
int showBestFile(const std::string& path, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, std::ostream& out, std::ostream& err);

// The puzzle size of a best file: from its name (ARC4BEST.TSX, ARC5BEST.NEW, in either case), or
// from its content when every byte of it is records of one size.
std::optional<int> bestFileSizeFromName(const std::string& name);
std::optional<int> bestFileSizeFromContent(const std::vector<std::uint8_t>& bytes);

// verify [--mark] BESTFILE [ARCHIVE]: replays every record's moves on its puzzle and says whether
// they solve it with the moves of its score. Returns the exit status.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tessix::archivetool
