// Code page 437, the character set of the PC text screen, as Unicode: the glyphs a PC shows for
// every byte, the control range 1..31 and 127 included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Cells.h"

namespace tessix {

// The code point shown for each byte; 0 shows as a blank.
extern const std::array<char32_t, 256> cp437Table;

std::string codePointToUtf8(char32_t codePoint);
std::string cp437ToUtf8(std::uint8_t byte);
// The 80 cells of one screen row (counted from 1) as UTF-8, trailing blanks kept.
std::string pageRowToUtf8(const Page& page, int row);
// The byte 128..255 whose glyph is that code point, for characters typed on the keyboard.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace tessix
