/*
 * Runs the program on simulated time: reading the clock adds a little, and waiting jumps straight
 * to the next scripted key or the deadline. The terminal shares the clock with the program, so
 * pollInput() releases a key only once that clock has reached its time. A wait that the script
 * cannot end throws ScriptExhausted, which stops a run that would otherwise hang.
 */
#include "platform/headless/Headless.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tessix {

double VirtualClock::timeOfDay() const {
    // Wraps at midnight: a start of 86390 and 20 seconds of running give 10.
    return std::fmod(startOfDay_ + mono_, 86400.0);
}

double VirtualClock::secondsSinceMidnight() {
    mono_ += creep;
    // Rounded down to a whole tick, so several readings in a row can give the same value although
    // each moves the clock.
    return std::floor(timeOfDay() * clockTicksPerSecond) / clockTicksPerSecond;
}

MonoTime VirtualClock::now() {
    mono_ += creep;
    return mono_;
}

std::string VirtualClock::timeText() {
    int seconds = static_cast<int>(timeOfDay());
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::optional<InputEvent> HeadlessTerminal::pollInput() {
    // peek() adds no creep: polling alone does not bring a key nearer.
    if (script_.empty() || script_.front().at > clock_.peek()) return std::nullopt;
    InputEvent input = script_.front().input;
    script_.pop_front();
    return input;
}

void HeadlessTerminal::waitForInput(std::optional<MonoTime> deadline) {
    if (!script_.empty() && (!deadline || script_.front().at < *deadline)) {
        // With a key left at or after the deadline, or none left but the deadline near enough,
        // time goes to the deadline instead. After a last key at 50 and a quietLimit of 200, a
        // deadline of 250 still passes and 251 throws.
        clock_.advanceTo(script_.front().at);
    } else if (deadline && (!script_.empty() || *deadline <= lastScripted_ + quietLimit)) {
        clock_.advanceTo(*deadline);
    } else {
        throw ScriptExhausted{};
    }
}

void HeadlessTerminal::runShell() {
    ++shellRuns;
    if (onShell) onShell();
}

void HeadlessTerminal::keyAt(MonoTime at, InputEvent input) {
    // Only the front of the queue is ever looked at, so keys must be added in order of time.
    script_.push_back({at, input});
    lastScripted_ = at;
}

void HeadlessTerminal::keyAfter(double delay, InputEvent input) {
    keyAt(lastScripted_ + delay, input);
}

void HeadlessRandom::seed(double secondsSinceMidnight) {
    state_ = static_cast<std::uint64_t>(secondsSinceMidnight * 1000) ^ 0x9E3779B97F4A7C15ull;
}

double HeadlessRandom::next() {
    // Forced values leave state_ alone: the generated sequence goes on afterwards where it
    // stopped.
    if (!forced.empty()) {
        double value = forced.front();
        forced.pop_front();
        return value;
    }
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The upper 53 bits, as many as a double holds exactly, scaled to 0 up to but not including 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessix-test-XXXXXX").string();
    // mkdtemp() replaces the X's in the string itself, which then holds the folder's real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("cannot make a temporary folder",
                                                std::error_code(errno, std::generic_category()));
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // A folder whose permissions were taken away during a test could not be emptied. Errors are
    // ignored, as a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

HeadlessPlatform::HeadlessPlatform(double startSecondsSinceMidnight, std::string commandLine)
    : clock(startSecondsSinceMidnight),
      platform{terminal, clock, files, random, std::move(commandLine)} {}

}  // namespace tessix
