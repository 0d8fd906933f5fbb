// tessix-archive: makes, shows and checks the game's archive file ARCHIVE.TSX.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SharedFile.h"
#include "platform/files/DirectoryFiles.h"

namespace tessix::archivetool {

// A file named on the command line, reached through the folder that holds it.
struct FileArg {
    std::string path;
    DirectoryFiles files;
    std::string name;
    // Where the file is one of a games folder, which is never replaced.
    std::optional<SharedPlace> shared;
    // The file's bytes: beside the journal in a games folder.
    FileContent load(std::size_t maxBytes);
};
FileArg locate(const std::string& path);

// A file fault in plain words, for the tool's messages.
std::string faultText(FileFault fault);

// Exit statuses.
constexpr int statusOk = 0;
constexpr int statusFailed = 1;  // the file is missing, damaged, or could not be written
constexpr int statusUsage = 2;

// What a file fault means, in words, with the game's error code: "there is no such file (error
// code 53)".
std::string errorText(FileFault fault);

// A best file's bytes, or nullopt after saying on err why it cannot be read: a fault, or more
// bytes than a best file may have.
std::optional<std::vector<std::uint8_t>> loadBestFile(FileArg& file, std::ostream& err);

// Runs one command line (without the program name); returns the exit status.
int runTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Printing an archive image for a person; the image is 960 bytes. par gives the line printed
// under each puzzle (n * n stored bytes).
using ParText = std::function<std::string(const std::uint8_t* puzzle, int n)>;
void showArchive(const std::vector<std::uint8_t>& image, std::ostream& out,
                 const ParText& par = {});

// The rows of a puzzle (n * n stored bytes), indented, blank for the empty cell.
void showPuzzleRows(const std::uint8_t* puzzle, int n, std::ostream& out);

// Printing a best file for a person; name is the file's name without its folder, which gives the
// puzzle size (ARC4BEST.TSX). Returns the exit status: statusFailed when a part is damaged, after
// the whole file has been shown.
int showBestFile(const std::string& path, const std::string& name,
                 const std::vector<std::uint8_t>& bytes, std::ostream& out, std::ostream& err);

// The puzzle size of a best file: from its name (ARC4BEST.TSX, ARC5BEST.NEW, in either case), or
// from its content when every byte of it is records of one size.
std::optional<int> bestFileSizeFromName(const std::string& name);
std::optional<int> bestFileSizeFromContent(const std::vector<std::uint8_t>& bytes);

// verify [--mark] BESTFILE [ARCHIVE]: replays every record's moves on its puzzle and says whether
// they solve it with the moves of its score. Returns the exit status.
int verifyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The replay of every record of a best file of size n, reported on out. archive is the archive
// image to compare the puzzles with, when there is one; optimum gives the fewest moves of a 4 x 4
// puzzle where they are known.
struct Verification {
    bool allHold = true;
    int records = 0;
    std::vector<std::uint8_t> marked;  // the file with the marks --mark gives
    // Each record's verdict, by its bytes after the mark: --mark marks only the records that are
    // still these bytes when it writes. A string of them, since GCC 12 warns falsely of a
    // comparison of byte vectors read out of bounds where it inlines the map's at -O3.
    std::map<std::string, bool> verdicts;
};
using Optimum = std::function<std::optional<int>(const std::uint8_t* puzzle, int n)>;
Verification verifyRecords(const std::vector<std::uint8_t>& bytes, int n,
                           const std::optional<std::vector<std::uint8_t>>& archive,
                           const Optimum& optimum, std::ostream& out);

}  // namespace tessix::archivetool
