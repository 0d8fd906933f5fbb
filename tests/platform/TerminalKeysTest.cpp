// The real game in a pseudo-terminal: keys as a terminal delivers them (several in one burst,
// a key's sequence cut across two reads, a lone Esc) reach the play board as they were typed.
// The side panel's efficiency (net moves over move keys) tells how many keys were taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/PtyGame.h"

namespace tessix {
namespace {

const std::string E = "\x1b";

struct Arrow {
    std::string key;
    std::string opposite;
};

const Arrow arrows[] = {
    {E + "[C", E + "[D"}, {E + "[D", E + "[C"}, {E + "[B", E + "[A"}, {E + "[A", E + "[B"}};

// The efficiency field of the side panel ("100% Effic."), trimmed; empty while none shows.
std::string efficiency(const PtyGame& game) {
    for (int row = 1; row <= game.screen().rows(); ++row) {
        const std::string text = game.screen().rowText(row);
        const std::size_t end = text.find("Effic.");
        if (end == std::string::npos) continue;
        std::size_t begin = text.rfind("  ", end);
        begin = begin == std::string::npos ? 0 : begin + 2;
        return text.substr(begin, end + 6 - begin);
    }
    return {};
}

bool waitForEfficiency(PtyGame& game, const std::string& wanted, double seconds = 10) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        if (efficiency(game) == wanted) return true;
        game.readFor(0.05);
    }
    return efficiency(game) == wanted;
}

// Sends the bytes and waits until the game has read them all.
void sendTaken(PtyGame& game, const std::string& bytes) {
    const std::uint64_t taken = game.bytesTaken();
    game.send(bytes);
    ASSERT_TRUE(game.waitTaken(taken + bytes.size())) << game.screenText();
}

// From the title page to the 4 x 4 challenge, whose board stands at once with the sound off,
// with one move made:
// the arrow that made it. Keys that move no tile are not counted.
std::optional<Arrow> challengeWithOneMove(PtyGame& game) {
    if (!game.waitFor("Press Any Key")) return std::nullopt;
    game.send("x");
    if (!game.waitFor("A Brief History")) return std::nullopt;
    game.send("x");
    if (!game.waitFor("Press [ALT]-[X] to Exchange Archives", 30)) return std::nullopt;
    game.send(E + "OQ");  // F2: the sound off, so that the board is drawn at once
    game.readFor(1);
    game.send(E + "OS");  // F4
    if (!game.waitFor("Type Any Key")) return std::nullopt;
    for (const Arrow& arrow : arrows) {
        game.send(arrow.key);
        if (waitForEfficiency(game, "100% Effic.", 2)) return arrow;
    }
    return std::nullopt;
}

PtyGame::Options escapeDelay(const char* milliseconds) {
    PtyGame::Options options;
    options.environment = {{"TESSIX_ESC_DELAY", milliseconds}};
    return options;
}

// Keys typed faster than the game reads come in one read; every one of them moves a tile.
TEST(TerminalKeys, KeysTypedAheadInOneBurstAreAllTaken) {
    PtyGame game({});
    const auto made = challengeWithOneMove(game);
    ASSERT_TRUE(made) << game.screenText();
    // Back, forth, back, forth: one net move of five move keys.
    game.send(made->opposite + made->key + made->opposite + made->key);
    EXPECT_TRUE(waitForEfficiency(game, "20% Effic.")) << game.screenText();
}

// An arrow key's sequence that reaches the game in two reads is still the one key, not an Esc
// and two letters, while its Esc waits within the escape delay.
TEST(TerminalKeys, SequenceCutAcrossReadsIsOneKey) {
    PtyGame game(escapeDelay("5000"));
    const auto made = challengeWithOneMove(game);
    ASSERT_TRUE(made) << game.screenText();
    sendTaken(game, E);
    game.readFor(0.2);
    sendTaken(game, made->opposite.substr(1));
    // The move undone: no net move of two move keys.
    EXPECT_TRUE(waitForEfficiency(game, "0% Effic.")) << game.screenText();
}

// A lone Esc waits the escape delay for what may follow and is then the Esc key, with no
// further key needed to settle it: on the help page it leads back to the menu.
TEST(TerminalKeys, LoneEscIsTheEscKeyOnceTheDelayHasPassed) {
    PtyGame game(escapeDelay("300"));
    ASSERT_TRUE(game.waitFor("Press Any Key"));
    game.send("x");
    ASSERT_TRUE(game.waitFor("A Brief History"));
    game.send("x");
    ASSERT_TRUE(game.waitFor("Press [ALT]-[X] to Exchange Archives", 30)) << game.screenText();
    game.send(E + "[21~");  // F10
    ASSERT_TRUE(game.waitFor("TESSIX CHALLENGE HELP")) << game.screenText();
    sendTaken(game, E);
    EXPECT_TRUE(game.waitFor("Press [ALT]-[X] to Exchange Archives")) << game.screenText();
    EXPECT_EQ(game.screenText().find("TESSIX CHALLENGE HELP"), std::string::npos)
        << game.screenText();
}

}  // namespace
}  // namespace tessix
