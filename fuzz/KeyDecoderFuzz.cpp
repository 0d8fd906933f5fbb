// The key decoder against any bytes, cut into reads at any times: every key it gives has a PC key
// text, every mouse press a cell and a button, it never gives more events than it was fed bytes,
// whatever waits settles by the deadline it names, and once that has happened a known key decodes
// right, whatever came before.
//
// Input: chunks of one control byte (low 4 bits: the read's length; high 4 bits h: the time
// since the read before, h * h * 5 ms, so from none to well past every timeout) and the bytes.
#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "Fuzz.h"
#include "platform/KeyDecoder.h"

namespace {

using tessix::InputEvent;
using tessix::KeyPress;
using tessix::MousePress;
using tessix::fuzz::check;

std::string ext(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

void checkKey(const InputEvent& input) {
    if (const auto* press = std::get_if<MousePress>(&input)) {
        check(press->row >= 1 && press->column >= 1, "a mouse press is on a cell");
        check(press->button >= 1 && press->button <= 3, "a mouse press is of a button 1 to 3");
        return;
    }
    const KeyPress& key = std::get<KeyPress>(input);
    const std::string text = tessix::pcKeyText(key);
    bool character = text.size() == 1 && !key.named && key.modifiers == 0;
    bool extended = text.size() == 2 && text[0] == '\0';
    check(character || extended, "a key is one character or NUL and a scan code");
    check(tessix::trapOf(key) == tessix::Trap::none || extended, "only extended keys are traps");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessix::fuzz::Input input(data, size);
    tessix::KeyDecoder decoder;
    tessix::MonoTime now = 1000.0;
    std::size_t fed = 0;
    std::size_t keys = 0;
    auto drain = [&] {
        while (auto key = decoder.take(now)) {
            checkKey(*key);
            ++keys;
        }
    };

    while (!input.empty()) {
        std::uint8_t control = input.byte();
        int gap = control >> 4;
        now += gap * gap * 0.005;
        std::string_view bytes = input.bytes(control & 15u);
        decoder.feed(bytes, now);
        fed += bytes.size();
        drain();
    }

    // Whatever waits is settled by the deadlines the decoder names: a lone Esc becomes Esc, a
    // broken sequence is dropped, and nothing is left waiting.
    for (std::size_t round = 0; round <= fed + 1 && decoder.deadline(); ++round) {
        if (*decoder.deadline() > now) now = *decoder.deadline();
        drain();
    }
    check(!decoder.deadline(), "everything waiting settles");
    check(!decoder.hasKey(), "every key was taken");
    check(keys <= fed, "no more keys than bytes");

    struct Known {
        const char* bytes;
        std::string key;
    };
    const std::array<Known, 5> known = {{{"\x1b[A", ext(72)},
                                         {"\x1b[21~", ext(68)},
                                         {"\x1bOP", ext(59)},
                                         {"a", "a"},
                                         {"\r", "\r"}}};
    const Known& next = known[size % known.size()];
    decoder.feed(next.bytes, now);
    auto last = decoder.take(now);
    const auto* key = last ? std::get_if<KeyPress>(&*last) : nullptr;
    check(key && tessix::pcKeyText(*key) == next.key && tessix::trapOf(*key) == tessix::Trap::none,
          "a known key decodes right after anything");
    check(!decoder.take(now).has_value() && !decoder.deadline(), "the known key is all there is");
    return 0;
}
