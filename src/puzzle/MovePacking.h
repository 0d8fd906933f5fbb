// The move code of the best files: three moves in one character. A group of three move letters
// without a neighbouring opposite pair ("UD", "DU", "LR", "RL") is one of 36 codes, 179 to 214;
// packing takes groups alternately from the front and the back of the move string, and leaves the
// 0, 1 or 2 letters of the middle as letters. Nothing here draws, sounds or touches files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessix {

constexpr int firstTripletCode = 179;
constexpr int tripletCount = 36;

// The groups in the order of their codes: group k has the code 179 + k.
inline constexpr std::string_view tripletGroups =
    "URRURDURUULUULDULLUUUUULUURDRRDRDDRUDLUDLDDLLDDDDDLDDRRRRRRURRDRURRULRUURDRRDLRDDLULLURLUULD"
    "DLDLLDRLLLLLULLD";

// The code of a group of three move letters, or nullopt when the text is no group of the table
// (not three letters of "DLRU", or holding an opposite pair).
std::optional<char> packTriplet(std::string_view triplet);

// The packed form of a move string of the letters D, L, R and U; nullopt when it holds any other
// character. A string of fewer than three letters, and one with a group that the table lacks (only
// possible for a string that does hold an opposite pair), is kept as its letters, which unpack to
// themselves.
std::optional<std::string> packMoves(std::string_view moves);

// The move string of a packed one; nullopt when a character is neither a code 179 to 214 nor one
// of the letters D, L, R, U (a damaged file). An empty packed string is an empty move string.
std::optional<std::string> unpackMoves(std::string_view packed);

// The position of the first character that unpackMoves does not accept, or nullopt when there is
// none.
std::optional<std::size_t> findBadPackedCharacter(std::string_view packed);

}  // namespace tessix
