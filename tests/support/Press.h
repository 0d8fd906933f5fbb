// A key or a mouse press as the tests script it: a key constant, a mouse press, or a text of one
// character for the character key.
#pragma once

#include <cassert>
#include <cstring>
#include <ostream>
#include <string>
#include <variant>

#include "console/Keys.h"
#include "platform/InputEvent.h"
#include "platform/KeyDecoder.h"

namespace tessix::testing {

struct Press {
    InputEvent input;

    Press(const KeyPress& key) : input(key) {}
    Press(const MousePress& press) : input(press) {}
    Press(const InputEvent& event) : input(event) {}
    Press(const char* character) : input(keyChar(character[0])) {
        assert(std::strlen(character) == 1);
    }
    operator InputEvent() const { return input; }
    friend bool operator==(const Press&, const Press&) = default;
};

inline void PrintTo(const Press& press, std::ostream* out) {
    if (const auto* key = std::get_if<KeyPress>(&press.input)) {
        for (unsigned char c : pcKeyText(*key)) *out << '<' << static_cast<int>(c) << '>';
    } else {
        const auto& mouse = std::get<MousePress>(press.input);
        *out << "click " << mouse.row << "," << mouse.column << " button " << mouse.button;
    }
}

}  // namespace tessix::testing

namespace tessix {
inline void PrintTo(const KeyPress& key, std::ostream* out) {
    testing::PrintTo(testing::Press(key), out);
}
}  // namespace tessix
