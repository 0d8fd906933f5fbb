// The game's screen and keyboard on the real terminal: standard output shows the 80 x 25 page
// (the code-page-437 glyphs in UTF-8, the PC colours as the terminal can show them) drawn from
// the terminal's terminfo strings, standard input is read as raw bytes and decoded into key
// presses and mouse presses; the mouse reports are on only while the game has the terminal.
// While the terminal is smaller than the page, a notice stands instead and typed keys are
// dropped. Where terminfo has rep, the terminal is asked once at the start which characters it
// really repeats (see RepeatCheck.h), and only those are repeated.
//
// Environment: TERM (the terminfo entry), TESSIX_COLOURS, COLORTERM, XTERM_VERSION and
// NO_COLOR (the colours, see ColourChoice.h), TESSIX_ESC_DELAY (how many milliseconds a lone
// Esc waits to become Alt with the next key or a key's sequence, 25 by default), TESSIX_MOUSE
// (off leaves the mouse alone; on asks for its reports also where terminfo does not say the
// terminal sends them) and
// TESSIX_TERMINAL_BYTES_LOG (a file that receives the count of bytes written, at the end); the
// program checks them first with TerminalSettings.h, and a wrong value here gives the default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Platform.h"

namespace tessix {

class TerminfoTerminal : public Terminal {
public:
    // Takes over the terminal. Throws std::runtime_error when standard input or output is not a
    // terminal or its type is unknown or cannot place the cursor. Only one may exist at a time.
    TerminfoTerminal();
    // Gives the terminal back (see restore).
    ~TerminfoTerminal() override;
    TerminfoTerminal(const TerminfoTerminal&) = delete;
    TerminfoTerminal& operator=(const TerminfoTerminal&) = delete;

    void present(const Page& page) override;
    bool isMonochrome() override;
    std::optional<InputEvent> pollInput() override;
    void waitForInput(std::optional<MonoTime> deadline) override;
    void transitionStep() override;
    void runShell() override;
    void bell() override;

    // Gives the terminal back exactly as it was found (normal screen, modes, cursor, palette)
    // and, when TESSIX_TERMINAL_BYTES_LOG names a file, writes bytesWritten() there. Later
    // calls do nothing, and so do the screen and keyboard calls afterwards.
    void restore();
    // The bytes sent to the terminal so far.
    std::uint64_t bytesWritten() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tessix
