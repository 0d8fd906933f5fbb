// A terminal with nothing to show and no keys, for benchmarks whose figure is the loop's own. Its
// waits sleep on the real clock until their deadline.
#pragma once

#include <time.h>

#include <cmath>
#include <optional>

#include "platform/Platform.h"

namespace tessix::bench {

class QuietTerminal : public Terminal {
public:
    explicit QuietTerminal(Clock& clock) : clock_(clock) {}
    void present(const Page&) override { ++presents; }
    bool isMonochrome() override { return false; }
    std::optional<InputEvent> pollInput() override {
        ++polls;
        return std::nullopt;
    }
    void waitForInput(std::optional<MonoTime> deadline) override {
        if (!deadline) return;
        double seconds = *deadline - clock_.now();
        if (seconds <= 0) return;
        timespec pause{static_cast<time_t>(seconds),
                       static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
        nanosleep(&pause, nullptr);
    }
    void transitionStep() override {}
    void runShell() override {}
    void bell() override {}

    long presents = 0;
    long polls = 0;

private:
    Clock& clock_;
};

}  // namespace tessix::bench
