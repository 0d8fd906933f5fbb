// The game's screen and keyboard in a browser page: present() hands the 80 x 25 cells to the
// page's canvas (page/screen.js), which draws the code-page-437 glyphs in the PC colours; the
// page's key and mouse handlers (page/input.js) queue presses, which are read here as the
// terminal's decoder would give them. A wait gives the browser its turn (Asyncify) until a press
// comes or the deadline is reached: nothing runs meanwhile. While the window is too small for
// the screen the page shows a notice instead and drops the presses.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Platform.h"

namespace tessix {

class WebTerminal : public Terminal {
public:
    explicit WebTerminal(Clock& clock);

    void present(const Page& page) override;
    bool isMonochrome() override;
    std::optional<InputEvent> pollInput() override;
    void waitForInput(std::optional<MonoTime> deadline) override;
    void transitionStep() override;
    // A browser has no shell: a page says so and waits for a key or a click, and the game then
    // starts again from its title, as after the shell.
    void runShell() override;
    void bell() override;

    // Shows the page and waits for a key or a click, which is taken.
    void showUntilPress(const Page& page);
    // Drops the presses queued so far.
    void dropInput();

private:
    // Gives the browser its turn when the game has computed for longer than a frame without
    // waiting, so that the page stays drawn and answers while a silent scramble runs.
    void yieldIfBusy();

    Clock& clock_;
    MonoTime lastYield_ = 0;
    bool shownOnce_ = false;
    Page shown_;
    // The cells as the page draws them: the code point of each glyph and its attribute.
    std::array<std::uint32_t, screenRows * screenColumns> codePoints_{};
    std::array<std::uint8_t, screenRows * screenColumns> attributes_{};
};

}  // namespace tessix
