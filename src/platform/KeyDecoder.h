// Turns the bytes a terminal sends for key presses into the game's key texts: one character, or
// NUL and a PC scan code for extended keys, with Ctrl+End and Ctrl+Alt+Del marked as traps.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace tessix {

class KeyDecoder {
public:
    // How long a lone Esc waits for the bytes that would make it Alt with a key or the start of
    // a sequence, before it is taken as the Esc key.
    static constexpr double pendingTimeout = 0.025;
    // How long a sequence that has clearly begun (or a UTF-8 character) waits for its remaining
    // bytes, which a slow connection may deliver late, before it is dropped.
    static constexpr double unfinishedTimeout = 0.5;

    // Takes the bytes of one read from the terminal, read at time `now`.
    void feed(std::string_view bytes, MonoTime now);
    // The next key, if one is decoded; unfinished input that has waited its time is settled
    // first.
    std::optional<KeyEvent> take(MonoTime now);
    bool hasKey() const { return !keys_.empty(); }
    // The time at which unfinished input will be settled, while some waits.
    std::optional<MonoTime> deadline() const;
    // Settles unfinished input that has waited its time: a lone Esc becomes the Esc key.
    void settleIfDue(MonoTime now);

private:
    // Decodes the waiting bytes; with `settle`, unfinished input is decoded as it stands.
    // Returns how many bytes were used up.
    std::size_t decode(bool settle);
    double waitingTimeout() const;

    std::string waiting_;
    MonoTime waitingSince_ = 0;
    std::deque<KeyEvent> keys_;
};

}  // namespace tessix
