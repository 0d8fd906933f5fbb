// The key texts the game compares against: one character for an ordinary key, NUL followed by
// the PC scan code for an extended key.
#pragma once

#include <string>

namespace tessix {

inline std::string extendedKey(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

// The function keys F1..F10 have scan codes 59..68.
inline std::string keyF(int n) {
    return extendedKey(58 + n);
}

inline const std::string keyF1 = keyF(1);
inline const std::string keyF2 = keyF(2);
inline const std::string keyF3 = keyF(3);
inline const std::string keyF4 = keyF(4);
inline const std::string keyF5 = keyF(5);
inline const std::string keyF6 = keyF(6);
inline const std::string keyF7 = keyF(7);
inline const std::string keyF8 = keyF(8);
inline const std::string keyF9 = keyF(9);
inline const std::string keyF10 = keyF(10);
inline const std::string keyHome = extendedKey(71);
inline const std::string keyUp = extendedKey(72);
inline const std::string keyPgUp = extendedKey(73);
inline const std::string keyLeft = extendedKey(75);
inline const std::string keyRight = extendedKey(77);
inline const std::string keyEnd = extendedKey(79);
inline const std::string keyDown = extendedKey(80);
inline const std::string keyPgDn = extendedKey(81);
inline const std::string keyAltX = extendedKey(45);
inline const std::string keyCtrlF10 = extendedKey(103);
inline const std::string keyAltF7 = extendedKey(110);
inline const std::string keyEsc = "\x1b";
inline const std::string keyBackspace = "\b";
inline const std::string keyEnter = "\r";

}  // namespace tessix
