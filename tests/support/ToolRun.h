// Running tessix-archive as a program from the tests, and the files it reads and writes.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tessix::testing {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::string text = slurp(path);
    return {text.begin(), text.end()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Runs the tool in `work` with the arguments, after the shell commands in `before`, its standard
// output to `output` (a file in `logs` by default) and its errors to a file in `logs`.
inline ToolRun runArchiveTool(const std::string& work, const std::string& logs,
                              const std::string& args, const std::string& before = "",
                              std::string output = "") {
    std::string out = logs + "/out", err = logs + "/err";
    if (output.empty()) output = out;
    std::string command = "cd '" + work + "' && " + before + "'" TESSIX_ARCHIVE_TOOL "' " + args +
                          " >'" + output + "' 2>'" + err + "' </dev/null";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

}  // namespace tessix::testing
