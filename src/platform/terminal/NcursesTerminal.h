// The game's screen and keyboard on the real terminal: standard output shows the 80 x 25 page
// through curses (wide characters, the code-page-437 glyphs and the PC colours as the terminal
// can show them), standard input is read as raw bytes and decoded into key texts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/Platform.h"

namespace tessix {

class NcursesTerminal : public Terminal {
public:
    // Takes over the terminal. Throws std::runtime_error when standard input or output is not a
    // terminal or curses cannot start on it. Only one may exist at a time.
    NcursesTerminal();
    // Gives the terminal back (see restore).
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    void present(const Page& page) override;
    bool isMonochrome() override;
    std::optional<KeyEvent> pollKey() override;
    void waitForInput(std::optional<MonoTime> deadline) override;
    void transitionStep() override;
    void runShell() override;
    void bell() override;

    // Gives the terminal back exactly as it was found (normal screen, modes, cursor) and, when
    // TESSIX_TERMINAL_BYTES_LOG names a file, writes bytesWritten() there. Later calls do
    // nothing, and so do the screen and keyboard calls afterwards.
    void restore();
    // The bytes sent to the terminal so far.
    std::uint64_t bytesWritten() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tessix
