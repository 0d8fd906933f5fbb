/*
 * Reports on a stream how far a table build or a par search has come. With a known terminal width,
 * each step is written over the last through `rewrite`, after `fitting` has picked a wording that
 * fits. With no width, only the start and end of a build and the notices are written, each as a
 * whole line. `open_` and `length_` describe the unfinished line on the screen, and whatever ends
 * or clears that line must reset both. A search line that a build has written over comes back when
 * `built` is called.
 */
#include "ProgressLine.h"

#include <ostream>

namespace tessix::archivetool {

namespace {

const std::string prefix = "tessix-archive: ";

}  // namespace

std::string ProgressLine::what() const {
    const std::string n = std::to_string(size_);
    return "the solver's " + n + " x " + n + " tables";
}

ProgressLine::ProgressLine(std::ostream& err, std::string folder, std::optional<int> columns)
    : err_(err), folder_(std::move(folder)), columns_(columns) {}

void ProgressLine::building(int table, int tables, double fraction) {
    if (!columns_) {
        if (started_) return;
        started_ = true;
        err_ << prefix << "building " << what()
             << (folder_.empty() ? std::string(" for this run")
                                 : " once; they are kept in " + folder_)
             << ".\n";
        err_.flush();
        return;
    }
    // Cut down, not rounded: 0.427 gives 42, and 100 appears only once the fraction reaches 1.
    // Calls that change neither table nor percent write nothing, unless a notice has closed the
    // line in between.
    const int percent = static_cast<int>(fraction * 100);
    if (open_ && table == table_ && percent == percent_) return;
    table_ = table;
    percent_ = percent;
    started_ = true;
    const std::string count = std::to_string(table) + " of " + std::to_string(tables) + ", " +
                              std::to_string(percent) + " %";
    rewrite(fitting({prefix + "building " + what() + ": table " + count,
                     prefix + "building tables: " + count, "tables: " + count}));
    open_ = true;
}

void ProgressLine::built() {
    if (!started_) return;
    if (columns_) {
        const std::string done = prefix + "built " + what();
        rewrite(folder_.empty() ? fitting({done + "."})
                                : fitting({done + ", kept in " + folder_ + ".", done + "."}));
    } else {
        err_ << prefix << "built " << what() << ".";
    }
    err_ << "\n";
    err_.flush();
    started_ = open_ = false;
    length_ = 0;
    if (searching_ != 0) searching(searching_);  // the search goes on with the tables
}

void ProgressLine::searching(int n) {
    searching_ = n;
    if (!columns_) return;
    const std::string size = std::to_string(n) + " x " + std::to_string(n);
    rewrite(fitting({prefix + "searching the par of a " + size + " challenge (seconds)...",
                     prefix + "searching a " + size + " par...", "searching a par..."}));
    open_ = true;
}

void ProgressLine::searched() {
    // Cleared before the early return, so that a later `built` does not bring back the line of a
    // search that is over.
    searching_ = 0;
    if (!columns_ || !open_) return;
    err_ << "\r" << std::string(length_, ' ') << "\r";
    err_.flush();
    open_ = false;
    length_ = 0;
}

void ProgressLine::notice(const std::string& text) {
    // An open line gets its line end first, so the notice does not run on from it. `started_`
    // stays set: a build under way goes on in a new line below.
    if (open_) err_ << "\n";
    open_ = false;
    length_ = 0;
    err_ << prefix << text << ".\n";
    err_.flush();
}

// The line anew, blanking what is left of a longer one before it.
void ProgressLine::rewrite(const std::string& text) {
    err_ << (open_ ? "\r" : "") << text;
    // The blanks reach just to the end of the old text: 60 characters followed by 45 need 15.
    if (open_ && text.size() < length_) err_ << std::string(length_ - text.size(), ' ');
    length_ = text.size();
    err_.flush();
}

// Needs a set `columns_` and at least one text, the wordings ordered from longest to shortest. At
// 40 columns the room is 39, so "tessix-archive: building tables: 3 of 8, 42 %" (45) is passed
// over for "tables: 3 of 8, 42 %" (20).
std::string ProgressLine::fitting(std::initializer_list<std::string> texts) const {
    // The last column stays free: writing it makes some terminals wrap at once.
    const std::size_t room = static_cast<std::size_t>(*columns_ > 1 ? *columns_ - 1 : 1);
    for (const std::string& text : texts) {
        if (text.size() <= room) return text;
    }
    return (texts.end() - 1)->substr(0, room);
}

}  // namespace tessix::archivetool
