// The music notation as it sounds: pitch, lengths, dots, tempo, articulation, octave limits and
// the state that one string leaves for the next. The player starts at T120 O4 L4 MN MF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/TimelineFixture.h"

namespace tessix {
namespace {

struct NotationCase {
    const char* music;
    std::vector<TimedSound> sounds;  // hertz, start, sounding seconds
};

void PrintTo(const NotationCase& c, std::ostream* out) {
    *out << '"' << c.music << '"';
}

class Notation : public ::testing::TestWithParam<NotationCase> {};

TEST_P(Notation, SoundsAsWritten) {
    testing::Timeline t;
    t.player.play(GetParam().music);
    const auto& got = t.sounds();
    const auto& want = GetParam().sounds;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].hertz, want[i].hertz) << "sound " << i;
        EXPECT_DOUBLE_EQ(got[i].start, want[i].start) << "sound " << i;
        EXPECT_DOUBLE_EQ(got[i].seconds, want[i].seconds) << "sound " << i;
    }
}

// A quarter at T120 lasts 0.5 s and sounds 7/8 of it.
constexpr double q = 0.4375;

INSTANTIATE_TEST_SUITE_P(
    Player, Notation,
    ::testing::Values(
        // Pitch: the octave-6 table halved per octave down, halves rounded up.
        NotationCase{"O2A", {{440, 0, q}}}, NotationCase{"O3A", {{880, 0, q}}},
        NotationCase{"O6CO6B", {{4186, 0, q}, {7902, 0.5, q}}}, NotationCase{"O0C", {{65, 0, q}}},
        NotationCase{"O1F", {{175, 0, q}}}, NotationCase{"C", {{1047, 0, q}}},
        NotationCase{"O5D", {{2350, 0, q}}},
        // Sharps and flats, also across the octave's ends.
        NotationCase{"C#C+D-", {{1109, 0, q}, {1109, 0.5, q}, {1109, 1.0, q}}},
        NotationCase{"O6B+O0C-", {{8372, 0, q}, {62, 0.5, q}}},
        // Lengths and dots: 240 / (L x T) seconds.
        NotationCase{"C8C1C64", {{1047, 0, 0.21875}, {1047, 0.25, 1.75}, {1047, 2.25, 0.02734375}}},
        NotationCase{"C4.C4..D", {{1047, 0, 0.65625}, {1047, 0.75, 0.765625}, {1175, 1.625, q}}},
        NotationCase{"L8CL2D", {{1047, 0, 0.21875}, {1175, 0.25, 0.875}}},
        NotationCase{"P4.C", {{0, 0, 0.75}, {1047, 0.75, q}}},
        NotationCase{"T60CT240C", {{1047, 0, 0.875}, {1047, 1, 0.21875}}},
        // Articulation: normal 7/8, legato all, staccato 3/4 of the length sounding.
        NotationCase{"MLCMSCMNC", {{1047, 0, 0.5}, {1047, 0.5, 0.375}, {1047, 1.0, q}}},
        // The octave steps stop at 0 and 6.
        NotationCase{"O0<CO6>C>C", {{65, 0, q}, {4186, 0.5, q}, {4186, 1.0, q}}},
        NotationCase{"O3>C<<C", {{1047, 0, q}, {262, 0.5, q}}},
        // Blanks between commands are allowed.
        NotationCase{"C D", {{1047, 0, q}, {1175, 0.5, q}}},
        // An unknown command ends the string: what came before plays.
        NotationCase{"CXD", {{1047, 0, q}}}, NotationCase{"CL0D", {{1047, 0, q}}},
        NotationCase{"CO7D", {{1047, 0, q}}}, NotationCase{"CC65D", {{1047, 0, q}}},
        NotationCase{"CMQD", {{1047, 0, q}}}, NotationCase{"c", {}}, NotationCase{"P", {}}),
    [](const auto& p) {
        // Test names take letters, digits and '_' only: the signs are spelled out.
        std::string name;
        for (char ch : std::string(p.param.music)) {
            name += ch == '#'   ? "Sharp"
                    : ch == '+' ? "Plus"
                    : ch == '-' ? "Minus"
                    : ch == '.' ? "Dot"
                    : ch == '<' ? "Down"
                    : ch == '>' ? "Up"
                    : ch == ' ' ? "_"
                                : std::string(1, ch);
        }
        return name;
    });

TEST(PlayerState, CarriesOverFromOneStringToTheNext) {
    testing::Timeline t;
    EXPECT_EQ(t.player.play("T60O2L8MLMB"), 0);  // state only: nothing sounds
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_EQ(t.player.play("A"), 0);  // background
    EXPECT_EQ(t.player.play("MNA"), 0);
    ASSERT_EQ(t.sounds().size(), 2u);
    EXPECT_EQ(t.sounds()[0], (TimedSound{440, 0, 0.5}));
    EXPECT_EQ(t.sounds()[1], (TimedSound{440, 0.5, 0.4375}));
    const MusicState& state = t.player.state();
    EXPECT_EQ(state.tempo, 60);
    EXPECT_EQ(state.octave, 2);
    EXPECT_EQ(state.length, 8);
    EXPECT_TRUE(state.background);
}

TEST(PlayerState, AStringCutShortKeepsTheSettingsBeforeTheUnknownCommand) {
    testing::Timeline t;
    t.player.play("MBO3T60?O5T200");
    EXPECT_EQ(t.player.state().octave, 3);
    EXPECT_EQ(t.player.state().tempo, 60);
    EXPECT_TRUE(t.player.state().background);
}

}  // namespace
}  // namespace tessix
