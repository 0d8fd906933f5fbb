// Turns the bytes a terminal sends into input events: key presses with their modifiers, and the
// presses of mouse buttons that its X10 and SGR (1006) reports tell of. Whatever else a terminal
// may send (replies, control strings, the other mouse reports) is dropped whole.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/InputEvent.h"
#include "platform/Platform.h"

namespace tessix {

// The key, with the modifiers a PC keyboard tells apart for it, of a named key pressed with
// `modifiers`.
KeyPress keyOf(NamedKey key, int modifiers);
// The key text a PC keyboard gives for a key press: one character, or NUL and the scan code of
// an extended key.
std::string pcKeyText(const KeyPress& press);

class KeyDecoder {
public:
    // How long a lone Esc waits, by default, for the bytes that would make it Alt with a key or
    // the start of a sequence, before it is taken as the Esc key. A lone first byte of a UTF-8
    // character (which may also be the Meta bit with a key) waits as long.
    static constexpr double defaultEscapeWait = 0.025;
    // How long a sequence that has clearly begun waits for its remaining bytes, which a slow
    // connection may deliver late, before it is dropped; a control string (OSC, DCS, ...) has
    // as long to reach its end.
    static constexpr double unfinishedTimeout = 0.5;
    // The most bytes of an unfinished sequence kept; the rest of a longer one is dropped as it
    // comes.
    static constexpr std::size_t maxWaiting = 64;
    // The most events decoded and not yet taken; the rest are dropped as they come.
    static constexpr std::size_t maxEvents = 15;

    explicit KeyDecoder(double escapeWait = defaultEscapeWait) : escapeWait_(escapeWait) {}

    // Teaches the decoder a sequence the terminal sends for a key (from its terminfo entry);
    // taught sequences come before the built-in ones. A sequence of one byte, or one that does
    // not begin with Esc or an 8-bit control introducer, is not taken.
    void learn(std::string_view bytes, NamedKey key, int modifiers = 0);

    // Takes the bytes of one read from the terminal, read at time `now`.
    void feed(std::string_view bytes, MonoTime now);
    // The next event, if one is decoded; unfinished input that has waited its time is settled
    // first.
    std::optional<InputEvent> take(MonoTime now);
    bool hasKey() const { return !keys_.empty(); }
    // Drops the events decoded so far; unfinished input stays.
    void dropKeys() { keys_.clear(); }
    // The time at which unfinished input will be settled, while some waits.
    std::optional<MonoTime> deadline() const;
    // Settles unfinished input that has waited its time: a lone Esc becomes the Esc key.
    void settleIfDue(MonoTime now);
    // The bytes held back as unfinished input: never more than maxWaiting once a feed is done.
    std::size_t waitingBytes() const { return waiting_.size(); }

    // What is being dropped as it comes: a control string up to its terminator, or the rest of
    // an overlong control sequence up to its final byte.
    enum class Skip { nothing, string, string8Bit, control };

private:
    struct Learned {
        std::string bytes;
        KeyPress key;
    };

    // Decodes the waiting bytes; with `settle`, unfinished input is decoded as it stands.
    // Returns how many bytes were used up.
    std::size_t decode(bool settle, MonoTime now);
    // Drops bytes from `at` while skipping; returns where decoding goes on.
    std::size_t skip(std::size_t at, bool settle, bool& unfinished);
    double waitingTimeout() const;

    double escapeWait_;
    std::vector<Learned> learned_;
    std::string waiting_;
    MonoTime waitingSince_ = 0;
    Skip skipping_ = Skip::nothing;
    MonoTime skippingSince_ = 0;
    std::deque<InputEvent> keys_;
};

}  // namespace tessix
