// What the tool says on standard error while the solver builds its 4 x 4 or 5 x 5 tables. On a
// terminal: one line, never wider than the terminal, rewritten in place as the build goes on.
// Anywhere else (a file, a pipe): one line when the build starts and one when it ends. While a
// par is searched, a line on a terminal only, taken away when the par is found.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

#include "solver/TableFile.h"

namespace tessix::archivetool {

class ProgressLine : public solver::TableObserver {
public:
    // folder is where the tables are kept (empty: nowhere); columns is the width of the terminal
    // err writes to, nothing when it is no terminal.
    ProgressLine(std::ostream& err, std::string folder, std::optional<int> columns);

    void boardSize(int n) override { size_ = n; }
    void building(int table, int tables, double fraction) override;
    void built() override;
    void notice(const std::string& text) override;
    // While a par of size n is searched: on a terminal a line that says so, which searched()
    // takes away again, so that the par printed after it stands alone. Nothing elsewhere.
    void searching(int n);
    void searched();

private:
    void rewrite(const std::string& text);
    // The first text that fits the terminal, else the last one cut to fit.
    std::string fitting(std::initializer_list<std::string> texts) const;
    std::string what() const;

    std::ostream& err_;
    std::string folder_;
    std::optional<int> columns_;
    bool started_ = false;  // the build has been announced
    bool open_ = false;     // on a terminal: the line has no line end yet
    int table_ = 0;
    int percent_ = -1;
    std::size_t length_ = 0;
    int size_ = 4;       // of the tables being built
    int searching_ = 0;  // the size of the par being searched, 0 for none
};

}  // namespace tessix::archivetool
