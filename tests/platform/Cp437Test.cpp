/*
 * Checks code page 437 both ways, from byte to UTF-8 text and from typed code point back to byte,
 * and then a whole page row as one UTF-8 string.
 */
#include <gtest/gtest.h>

#include "platform/Cp437.h"

namespace tessix {
namespace {

struct Glyph {
    int byte;
    const char* utf8;
};

class Cp437Glyph : public testing::TestWithParam<Glyph> {};

TEST_P(Cp437Glyph, ShowsThePcGlyph) {
    EXPECT_EQ(cp437ToUtf8(static_cast<std::uint8_t>(GetParam().byte)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp437Glyph,
    testing::Values(Glyph{0x00, " "}, Glyph{0x20, " "}, Glyph{'A', "A"}, Glyph{'~', "~"},
                    Glyph{0xC9, "╔"}, Glyph{0xCD, "═"}, Glyph{0xBB, "╗"}, Glyph{0xBA, "║"},
                    Glyph{0xC8, "╚"}, Glyph{0xBC, "╝"}, Glyph{0xDB, "█"}, Glyph{0xDC, "▄"},
                    Glyph{0xDF, "▀"}, Glyph{0xB0, "░"}, Glyph{24, "↑"}, Glyph{25, "↓"},
                    Glyph{26, "→"}, Glyph{27, "←"}, Glyph{14, "♫"}, Glyph{13, "♪"}, Glyph{1, "☺"},
                    Glyph{3, "♥"}, Glyph{127, "⌂"}, Glyph{0x82, "é"}, Glyph{0xE1, "ß"},
                    Glyph{0xFA, "·"}, Glyph{0xFE, "■"}, Glyph{0xFF, "\u00A0"}),
    [](const auto& p) {
        const char* hex = "0123456789ABCDEF";
        // GoogleTest allows only letters, digits and underscores here, so the name carries the
        // byte in hex, not its glyph: 0xC9 gives "ByteC9".
        return std::string("Byte") + hex[p.param.byte >> 4] + hex[p.param.byte & 15];
    });

TEST(Cp437, EveryByteButNulHasItsOwnGlyph) {
    // Starts at 1 because byte 0 shows as a space, just as 0x20 does; 0xFF can stay, its no-break
    // space being another character.
    for (int a = 1; a < 256; ++a) {
        for (int b = a + 1; b < 256; ++b) {
            EXPECT_NE(cp437Table[a], cp437Table[b]) << a << " and " << b;
        }
    }
}

TEST(Cp437, TypedCharactersFindTheirByte) {
    EXPECT_EQ(cp437FromCodePoint(U'é'), 0x82);
    EXPECT_EQ(cp437FromCodePoint(U'Ñ'), 0xA5);
    EXPECT_EQ(cp437FromCodePoint(U'€'), std::nullopt);
}

TEST(Cp437, PageRowComesOutAsUtf8) {
    Page page;
    page.fill(Cell{' ', 0x07});
    page.at(3, 1) = Cell{0xC9, 0x6F};
    page.at(3, 2) = Cell{0xCD, 0x6F};
    page.at(3, 3) = Cell{'7', 0x6F};
    page.at(3, 80) = Cell{0xBB, 0x6F};
    // Columns count from 1: three cells, 76 spaces for columns 4 to 79, and the corner at 80.
    EXPECT_EQ(pageRowToUtf8(page, 3), "╔═7" + std::string(76, ' ') + "╗");
}

}  // namespace
}  // namespace tessix
