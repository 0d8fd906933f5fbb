// A platform without a terminal, for tests and benchmarks: a virtual screen, keys scripted at
// virtual times, a virtual clock that jumps ahead whenever the program waits, and a temporary
// folder for files.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/files/DirectoryFiles.h"

namespace tessix {

// Thrown when the program would wait for input that the script will never send.
struct ScriptExhausted {};

class VirtualClock : public Clock {
public:
    // The virtual day starts at the given seconds since midnight.
    explicit VirtualClock(double startSecondsSinceMidnight = 12 * 3600.0)
        : startOfDay_(startSecondsSinceMidnight) {}

    double secondsSinceMidnight() override;
    MonoTime now() override;
    std::string dateText() override { return date; }
    std::string timeText() override;

    // The time without the creep of a reading.
    MonoTime peek() const { return mono_; }
    void advanceTo(MonoTime t) {
        if (t > mono_) mono_ = t;
    }
    void advance(double seconds) { mono_ += seconds; }

    // Each reading moves the clock on a little, so loops that run until a time do end.
    double creep = 1e-4;
    std::string date = "03-15-1994";

private:
    double timeOfDay() const;
    double startOfDay_;
    MonoTime mono_ = 0;
};

struct ScriptedInput {
    MonoTime at;
    InputEvent input;
};

class HeadlessTerminal : public Terminal {
public:
    explicit HeadlessTerminal(VirtualClock& clock) : clock_(clock) {}

    void present(const Page& page) override {
        screen = page;
        ++presents;
        if (onPresent) onPresent(page);
    }
    bool isMonochrome() override { return monochrome; }
    std::optional<InputEvent> pollInput() override;
    void waitForInput(std::optional<MonoTime> deadline) override;
    void transitionStep() override { clock_.advance(0.01); }
    void runShell() override;
    void bell() override { bells.push_back(clock_.peek()); }

    // Keys and mouse presses at absolute virtual times, or after the previously scripted one.
    void keyAt(MonoTime at, InputEvent input);
    void keyAfter(double delay, InputEvent input);
    // A press of the first mouse button on the cell.
    void clickAt(MonoTime at, int row, int column) { keyAt(at, MousePress{row, column, 1}); }
    bool scriptDone() const { return script_.empty(); }

    // Once the script is done, the program may go on waiting this long before the run ends.
    double quietLimit = 200;

    Page screen;  // what the terminal shows after the last present
    int presents = 0;
    bool monochrome = false;
    std::vector<MonoTime> bells;
    int shellRuns = 0;
    std::function<void()> onShell;
    std::function<void(const Page&)> onPresent;

private:
    VirtualClock& clock_;
    std::deque<ScriptedInput> script_;
    MonoTime lastScripted_ = 0;
};

// Deterministic numbers, with values that a test can force for the next draws.
class HeadlessRandom : public Random {
public:
    void seed(double secondsSinceMidnight) override;
    double next() override;
    std::deque<double> forced;

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// A fresh temporary folder, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class HeadlessPlatform {
public:
    explicit HeadlessPlatform(double startSecondsSinceMidnight = 12 * 3600.0,
                              std::string commandLine = {});

    VirtualClock clock;
    HeadlessTerminal terminal{clock};
    TemporaryFolder folder;
    DirectoryFiles files{folder.path()};
    HeadlessRandom random;
    Platform platform;
};

}  // namespace tessix
