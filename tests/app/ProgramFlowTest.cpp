/*
 * Runs the whole game on scripted keys and a virtual clock, then checks the screen, the recorded
 * sounds, the archive and the exit status. Files, keys and hooks are set up first, because run
 * plays the script to its end. It returns the exit status if the program ended, and nothing if the
 * program was still waiting for a key. A present hook catches what is on the screen only for a
 * while; the harness's screen readers show the page that stood last.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "app/Game.h"
#include "console/Keys.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;

// A delay in seconds after the key before it, not a time of day. The demo board stands for about
// eight seconds after the start pages, so a key this late meets the menu itself; a much shorter
// delay would test a key typed ahead.
constexpr double atMenu = 10;

// Compares whole strings, so a bare "MBML" is not confused with a tune that begins with the same
// letters.
int countMusic(GameHarness& h, const std::string& music) {
    return static_cast<int>(std::count_if(h.sounds().begin(), h.sounds().end(),
                                          [&](const SoundRequest& s) { return s.music == music; }));
}

// Collects the pitches from that index to the end of the run. Music requests are skipped, so the
// index may be that of the string that introduces the tones.
std::vector<double> tonesFrom(GameHarness& h, std::size_t first) {
    std::vector<double> hertz;
    for (std::size_t i = first; i < h.sounds().size(); ++i) {
        if (h.sounds()[i].music.empty()) hertz.push_back(h.sounds()[i].hertz);
    }
    return hertz;
}

// A string that was never played gives the number of sounds, one past the last index, so compare
// the result before using it as an index.
std::size_t indexOfMusic(GameHarness& h, const std::string& music) {
    for (std::size_t i = 0; i < h.sounds().size(); ++i) {
        if (h.sounds()[i].music == music) return i;
    }
    return h.sounds().size();
}

TEST(StartUp, ShowsTitleHistoryAndDemoThenTheMenu) {
    GameHarness h;
    h.writeFreshArchive();
    std::vector<std::string> rowTwo;
    // Row 2 carries the headings. A text is kept only when it differs from the one before, since
    // the same page may be presented many times, and the earlier pages are gone when the run ends.
    h.host.terminal.onPresent = [&](const Page& page) {
        std::string text = page.rowText(2);
        if (rowTwo.empty() || rowTwo.back() != text) rowTwo.push_back(text);
    };
    h.passStartPages();
    EXPECT_EQ(h.run(), std::nullopt);  // still at the menu when the script runs out

    auto seen = [&](const std::string& text) {
        return std::any_of(rowTwo.begin(), rowTwo.end(), [&](const std::string& row) {
            return row.find(text) != std::string::npos;
        });
    };
    EXPECT_TRUE(seen("TESSIX CHALLENGE"));
    EXPECT_TRUE(seen("A Brief History of TESSIX CHALLENGE:"));
    EXPECT_EQ(h.text(2, 33, 16), "TESSIX CHALLENGE");
    EXPECT_EQ(h.text(25, 20, 36), "Press [ALT]-[X] to Exchange Archives");
    EXPECT_EQ(h.text(10, 14, 16), "Practice Puzzles");
    EXPECT_EQ(h.text(22, 54, 11), "TESSIX Help");
}

TEST(StartUp, PlaysTuneOneThenAMenuTuneAndTheFallingSweep) {
    GameHarness h;
    h.writeFreshArchive();
    h.host.random.forced = {0.7};  // the menu's draw: tune 7
    h.passStartPages();
    h.host.terminal.quietLimit = 30;
    h.run();
    const auto& tunes = h.game.sound.tunes;
    // Tune k is stored at k - 1, so tunes[0] is tune 1 and tunes[6] below is tune 7, the one the
    // forced draw picks.
    std::size_t tuneOne = indexOfMusic(h, tunes[0]);
    std::size_t sweep = indexOfMusic(h, "MBML");
    std::size_t menuTune = indexOfMusic(h, "MBMN" + tunes[6]);
    ASSERT_LT(tuneOne, sweep);
    ASSERT_LT(sweep, menuTune);
    std::vector<double> expected;
    // From 1600 down to 100 in steps of 50 makes 31 tones.
    for (int hertz = 1600; hertz >= 100; hertz -= 50) expected.push_back(hertz);
    auto tones = tonesFrom(h, sweep);
    EXPECT_EQ(tones, expected);
    // The entry at the sweep's own index is the "MBML" string, so the first tone is the one after
    // it. Its length is in PC clock ticks.
    EXPECT_DOUBLE_EQ(h.sounds()[sweep + 1].ticks, 0.65);
}

TEST(MainMenu, DrawsTheTenBoxesWithShadows) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.run();
    struct Box {
        int row, column;
        const char* name;
    };
    // A box is 7 cells wide and 3 high, with double-line corners and sides from the PC character
    // set. Its shadow starts one row down and one column in: the cell right of the top row and the
    // one under the left edge keep the background 0x1F, their neighbours are 0x08. The frame is
    // bright white on brown (0x6F), the four name cells black on brown (0x60).
    for (auto [row, column, name] : {Box{5, 5, "F1  "}, Box{5, 45, "F2  "}, Box{21, 45, "F10 "}}) {
        EXPECT_EQ(h.screen().at(row, column).ch, 0xC9);
        EXPECT_EQ(h.screen().at(row, column + 6).ch, 0xBB);
        EXPECT_EQ(h.screen().at(row + 1, column).ch, 0xBA);
        EXPECT_EQ(h.screen().at(row + 2, column + 6).ch, 0xBC);
        EXPECT_EQ(h.text(row + 1, column + 2, 4), name);
        EXPECT_EQ(h.attr(row, column), 0x6F);
        EXPECT_EQ(h.attr(row + 1, column + 1), 0x6F);
        EXPECT_EQ(h.attr(row + 1, column + 2), 0x60);
        EXPECT_EQ(h.attr(row + 1, column + 5), 0x60);
        EXPECT_EQ(h.attr(row, column + 7), 0x1F);
        EXPECT_EQ(h.attr(row + 1, column + 7), 0x08);
        EXPECT_EQ(h.attr(row + 3, column), 0x1F);
        EXPECT_EQ(h.attr(row + 3, column + 1), 0x08);
        EXPECT_EQ(h.attr(row + 3, column + 7), 0x08);
    }
    EXPECT_EQ(h.text(6, 14, 8), "Goto DOS");
    EXPECT_EQ(h.text(6, 54, 12), "Toggle Sound");
}

// Every change reached the file when it was made, so F1 has nothing to write, and what another
// player wrote meanwhile stays.
TEST(MainMenu, F1WritesNothingShowsTheTitleAndEndsAfterAKey) {
    GameHarness h;
    auto theirs = h.writeFreshArchive();
    theirs[120] = 'Z';  // another player's name in the first place of the size-4 table
    bool written = false;
    h.host.terminal.onPresent = [&](const Page& page) {
        // The line about exchanging archives shows that the menu is up, so the game has already
        // read its own copy when the file is replaced. The flag keeps this to one write.
        if (!written && page.rowText(25).find("Exchange Archives") != std::string::npos) {
            h.writeFile("ARCHIVE.TSX", theirs);
            written = true;
        }
    };
    h.passStartPages();
    h.key(keyF1, atMenu);
    h.key("x", 3);
    EXPECT_EQ(h.run(), 0);
    // Tells a run in which the file was never replaced from one in which the game overwrote it.
    ASSERT_TRUE(written);
    EXPECT_EQ(h.readFile("ARCHIVE.TSX"), theirs);
    EXPECT_FALSE(h.game.os.files.exists(".ARCHIVE.TSX.lock")) << "not even locked";
}

// With no key after F1 the program must still be waiting, so run gives no status. In 0x8F the top
// bit is the blink bit, over bright white on black.
TEST(MainMenu, F1WaitsOnTheTitleScreenForAKey) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyF1, atMenu);
    EXPECT_EQ(h.run(), std::nullopt);
    EXPECT_EQ(h.text(25, 34, 13), "Press Any Key");
    EXPECT_EQ(h.attr(25, 34), 0x8F);
}

TEST(MainMenu, FlashedBoxShowsAllInTheHighlightColourForHalfASecond) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyF2, atMenu);
    double flashedAt = -1, restoredAt = -1;
    h.host.terminal.onPresent = [&](const Page& page) {
        // The frame has the highlight colour all the time, so the flash shows only in a name cell;
        // this one holds the F of "F2". Checking the letter too keeps another page with that
        // colour from counting.
        bool highlighted = page.at(6, 47).attr == 0x6F && page.at(6, 47).ch == 'F';
        if (highlighted && flashedAt < 0) flashedAt = h.host.clock.peek();
        // Only the return to the usual name colour counts as the end of the flash, not any other
        // change of the cell.
        if (!highlighted && flashedAt >= 0 && restoredAt < 0 && page.at(6, 47).attr == 0x60) {
            restoredAt = h.host.clock.peek();
        }
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    ASSERT_GE(flashedAt, 0);
    ASSERT_GE(restoredAt, 0);
    EXPECT_NEAR(restoredAt - flashedAt, 0.5, 0.06);
}

TEST(MainMenu, F2TogglesTheSoundAndSilencesTheSweep) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyF2, atMenu);
    // Help and back brings the menu up a second time, which would play the sweep again if the
    // sound were still on.
    h.key(keyF10, 1);
    h.key(keyEsc, 1);
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_FALSE(h.game.sound.soundOn);
    EXPECT_EQ(countMusic(h, "MBML"), 1);  // the sweep of the first menu only
}

TEST(MainMenu, KeysTypedDuringTheDemoBoardAreActedOnAtTheMenu) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyF2, 3);  // while the demo board is up
    h.host.terminal.quietLimit = 10;
    h.run();
    EXPECT_FALSE(h.game.sound.soundOn);
}

TEST(MainMenu, AltXExchangesTheHalvesWithGreenMarkAndThreeTones) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyF2, atMenu);  // sound off: the tones play all the same
    h.key(keyAltX, 1);
    bool green = false;
    h.host.terminal.onPresent = [&](const Page& page) {
        // Column 26 is the opening bracket of "[ALT]", as the line starts at column 20. It is
        // green on blue (0x12) only for a while and back to 0x1F at the end, so it has to be
        // caught as it is shown.
        green = green || page.at(25, 26).attr == 0x12;
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_TRUE(green);
    EXPECT_EQ(h.attr(25, 26), 0x1F);
    // The archive is 960 bytes long, two halves of 480, so the exchange swaps the bases 0 and 480.
    EXPECT_EQ(h.game.archive.archiveBase, 480);
    EXPECT_EQ(h.game.archive.otherArchiveBase, 0);
    // With fewer than three sounds the unsigned subtraction wraps to a huge index, no tones are
    // collected and the comparison fails.
    auto tones = tonesFrom(h, h.sounds().size() - 3);
    EXPECT_EQ(tones, (std::vector<double>{3000, 1000, 2000}));
    EXPECT_DOUBLE_EQ(h.sounds().back().ticks, 1);
}

// The bases go from 0 and 480 to 480 and 0, and back again.
TEST(MainMenu, TwoAltXRestoreTheFirstPairing) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyAltX, atMenu);
    h.key(keyAltX, 1);
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_EQ(h.game.archive.archiveBase, 0);
    EXPECT_EQ(h.game.archive.otherArchiveBase, 480);
}

// The pitches follow 500 + 1000 sin(15k degrees) for k from 0 to 11, rounded: k = 2 gives 500 +
// 1000 x 0.5 = 1000, and k = 6 gives the peak, 1500.
const std::vector<double> warble1000 = {500,  759,  1000, 1207, 1366, 1466,
                                        1500, 1466, 1366, 1207, 1000, 759};

TEST(MainMenu, UnknownKeysWarble) {
    for (const KeyPress& key : {keyChar('q'), keyHome, keyPgUp}) {
        GameHarness h;
        h.writeFreshArchive();
        h.passStartPages();
        h.key(key, atMenu);
        h.host.terminal.quietLimit = 5;
        h.run();
        ASSERT_EQ(h.sounds().back().music, "");
        // A warble is a bare "MBMN" and then twelve tones, so the string stands 13 places from the
        // end and the tones fill the last 12.
        EXPECT_EQ(h.sounds()[h.sounds().size() - 13].music, "MBMN");
        EXPECT_EQ(tonesFrom(h, h.sounds().size() - 12), warble1000);
    }
}

struct LevelCase {
    const char* commandLine;
    testing::Press key;
    int levelAfter;
};

// The command line sets the starting level. At 9 and at 1 the key leaves it alone; from 5 it goes
// to 6 or 4. A warble would leave a tone, whose music is empty, as the last sound, while a tune is
// longer than the four letters of "MBMN".
TEST(MainMenu, PageKeysChangeTheSkillLevelSilentlyWithinItsLimits) {
    for (auto [line, key, after] :
         {LevelCase{"TIMER=9", keyPgUp, 9}, LevelCase{"TIMER=1", keyPgDn, 1},
          LevelCase{"TIMER=5", keyPgUp, 6}, LevelCase{"TIMER=5", keyPgDn, 4}}) {
        GameHarness h(12 * 3600.0, line);
        h.writeFreshArchive();
        h.passStartPages();
        h.key(key, atMenu);
        h.host.terminal.quietLimit = 5;
        h.run();
        EXPECT_EQ(h.game.play.skillLevel, after) << line;
        // The last sound is still the menu tune: no warble.
        EXPECT_GT(h.sounds().back().music.size(), 4u) << line;
    }
}

TEST(MainMenu, IdleMinuteStartsTheMenuIdleTune) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    // Tune 6 is forced because an opening with tune 5, the idle tune counted here, would add one
    // to the count. The limit of 130 seconds leaves room for the second idle tune and ends well
    // before a third at 189 s.
    h.host.random.forced = {0.5};      // the menu opens with tune 6
    h.host.terminal.quietLimit = 130;  // the menu polls from about 9 s: tunes at 69 s and 129 s
    h.run();
    EXPECT_EQ(countMusic(h, "MBMN" + h.game.sound.tunes[4]), 2);
}

// Level 0 has its meaning only in a timed case; for an untimed one the level is not checked.
struct CommandLineCase {
    const char* line;
    bool timed;
    int level;  // 0: the program ends with the skill-level message
};

class CommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

// Only the last character that is not a trailing blank counts, so "TIMER=12" gives level 2 and "
// TIMER=3  " gives 3. "TIMER=" ends in the equals sign, which is no digit from 1 to 9, and is
// refused like "TIMER=A". Small letters work as well.
TEST_P(CommandLineTest, TimerSettingIsReadFromTheLastCharacter) {
    auto [line, timed, level] = GetParam();
    GameHarness h(12 * 3600.0, line);
    h.writeFreshArchive();
    h.passStartPages();
    h.host.terminal.quietLimit = 5;
    auto status = h.run();
    // The program ends before the menu here, so the checks of a running game below do not apply.
    if (timed && level == 0) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(h.text(5, 5, 29), "Timer Skill Level Not 1 - 9!!");
        EXPECT_EQ(h.text(6, 5, 25), "High Values = High Skill.");
        EXPECT_EQ(h.attr(5, 5), 0x1F);
        return;
    }
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(h.game.play.timedMode, timed);
    if (timed) {
        EXPECT_EQ(h.game.play.skillLevel, level);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(CommandLineCase{"", false, 0}, CommandLineCase{"  hello ", false, 0},
                      CommandLineCase{"timer=7", true, 7}, CommandLineCase{"TIMER=12", true, 2},
                      CommandLineCase{" TIMER=3  ", true, 3}, CommandLineCase{"TIMER=0", true, 0},
                      CommandLineCase{"TIMER=A", true, 0}, CommandLineCase{"TIMER=", true, 0}),
    [](const auto& p) {
        // Test names must not be empty and take only letters, digits and underscores: "TIMER=12"
        // becomes "TIMER_12", and the empty line becomes "Empty".
        std::string name = *p.param.line ? p.param.line : "Empty";
        for (char& ch : name) ch = ch == ' ' || ch == '=' ? '_' : ch;
        return name;
    });

TEST(Shell, CtrlEndRunsTheShellAndStartsAgainWithSoundOffAndTheFirstPairing) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    // Moves the first base to 480, so finding 0 at the end shows that the restart set the pairing
    // anew.
    h.key(keyAltX, atMenu);
    h.key(keyCtrlEnd, 2);
    h.key("x", 1);  // past the title screen again
    bool titleAgain = false;
    h.host.terminal.onShell = [&] {
        // The title page also appears at the first start, so the watch for it is put in place only
        // once the shell runs.
        h.host.terminal.onPresent = [&](const Page& page) {
            titleAgain = titleAgain || page.rowText(25).find("Press Any Key") != std::string::npos;
        };
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_EQ(h.host.terminal.shellRuns, 1);
    EXPECT_TRUE(titleAgain);
    EXPECT_FALSE(h.game.sound.soundOn);
    EXPECT_EQ(h.game.archive.archiveBase, 0);
}

// Start-up runs again with no tune counting: the title page waits for its key in silence, however
// long the shell took.
TEST(Shell, NoIdleTuneOverTheTitlePageAfterTheShell) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyCtrlEnd, atMenu);
    double back = -1;
    h.host.terminal.onShell = [&] {
        // Five minutes is well past the idle minute, so an idle count carried over from the menu
        // would be due at once on the return. The time is noted after the advance, to mark the
        // moment the game goes on.
        h.host.clock.advance(300);  // minutes in the shell
        back = h.host.clock.peek();
    };
    h.host.terminal.quietLimit = 150;
    h.run();
    ASSERT_GE(back, 0);
    for (const SoundRequest& s : h.sounds()) {
        EXPECT_LT(s.time, back) << "a sound at " << s.time << " on the title page: " << s.music;
    }
}

TEST(Shell, ClearsTheScreenGreyOnBlackBeforeTheShell) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    h.key(keyCtrlEnd, atMenu);
    Page atShell;
    // The screen is copied while the shell runs, because the restart draws over it.
    h.host.terminal.onShell = [&] { atShell = h.host.terminal.screen; };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_EQ(atShell.at(1, 1), (Cell{' ', 0x07}));
    EXPECT_EQ(atShell.at(25, 80), (Cell{' ', 0x07}));
}

struct ShellOffCase {
    const char* name;
    int pagesPassed;            // 1: the history page waits for its key; 2: the main menu
    double at;                  // when Ctrl+End is pressed, after the last of those keys
    testing::Press next;        // the key after it, which the screen then standing acts on
    std::string_view nextSeen;  // the text that key leads to
};

void PrintTo(const ShellOffCase& c, std::ostream* out) {
    *out << c.name;
}

class ShellOff : public ::testing::TestWithParam<ShellOffCase> {};

// A machine that offers nothing but the game switches the shell off: Ctrl+End is then swallowed
// as Ctrl+Alt+Del is, wherever it is pressed: no shell, no cleared screen, no title page, the
// sound as it was, and the screen it was pressed on goes on with the next key.
TEST_P(ShellOff, CtrlEndIsSwallowedAndTheGameGoesOn) {
    GameHarness h;
    h.host.platform.shellAllowed = false;
    h.writeFreshArchive();
    // One key for each page: one leaves the history page standing, two lead on to the menu.
    for (int page = 0; page < GetParam().pagesPassed; ++page) h.key("x");
    h.key(keyCtrlEnd, GetParam().at);
    h.key(GetParam().next, 1);
    // A key given without a delay comes 0.1 s after the one before, so for the menu this is 0.2 +
    // 10 = 10.2 s.
    const double pressed = 0.1 * GetParam().pagesPassed + GetParam().at;
    Page before;
    bool changed = false;
    h.host.terminal.onPresent = [&](const Page& page) {
        // Keeps the last page shown before the press and compares those after it. The window
        // closes at 0.9 s because the next key, one second after the press, is meant to change the
        // screen.
        if (h.host.clock.peek() < pressed) {
            before = page;
        } else if (h.host.clock.peek() < pressed + 0.9) {
            changed = changed || page != before;
        }
    };
    h.host.terminal.quietLimit = 5;
    h.run();
    EXPECT_EQ(h.host.terminal.shellRuns, 0);
    EXPECT_FALSE(changed) << "the screen changed after Ctrl+End";
    EXPECT_TRUE(h.game.sound.soundOn);
    std::string shown;
    // The two cases look for their text on different rows, so the whole screen is joined and
    // searched.
    for (int row = 1; row <= screenRows; ++row) shown += h.screen().rowText(row) + "\n";
    EXPECT_NE(shown.find(GetParam().nextSeen), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ShellOff,
    ::testing::Values(ShellOffCase{"HistoryPage", 1, 1, "x", "Can you solve this puzzle"},
                      ShellOffCase{"MainMenu", 2, atMenu, keyF10, "TESSIX CHALLENGE HELP"}),
    [](const auto& p) { return std::string(p.param.name); });

// No archive is written here, so the program must end with status 1 and name the file on a plain
// grey-on-black line.
TEST(Archive, MissingFileEndsWithTheNotFoundLine) {
    GameHarness h;
    h.key("x");
    EXPECT_EQ(h.run(), 1);
    const std::string line =
        "Program File => ARCHIVE.TSX Not Found,  See INSTALL section of MANUAL.DOC!";
    EXPECT_EQ(h.text(2, 1, static_cast<int>(line.size())), line);
    EXPECT_EQ(h.attr(2, 1), 0x07);
}

TEST(Archive, WrongSizeEndsWithTheSizeError) {
    // One byte too few and one too many around the right size of 960. The resize below cuts the
    // last byte off or adds a line end, as an editor might.
    for (std::size_t size : {959u, 961u}) {
        GameHarness h;
        auto bytes = testing::freshArchiveBytes();
        bytes.resize(size, '\n');
        h.writeFile("ARCHIVE.TSX", bytes);
        h.key("x");
        EXPECT_EQ(h.run(), 1);
        EXPECT_EQ(h.text(5, 5, 20), "Archive size error!!");
        EXPECT_EQ(h.readFile("ARCHIVE.TSX"), bytes);  // left as it was
    }
}

}  // namespace
}  // namespace tessix

namespace tessix {
namespace {

// The same cells as on a colour screen, mapped: 0x1F and 0x6F both become 0x0F, and 0x60, the name
// cells of the F1 box, becomes 0x07. The limit of 20 seconds lets the demo board pass, so the menu
// is the page examined.
TEST(DetectDisplay, MonochromeTerminalGetsTheMonochromeMapping) {
    testing::GameHarness h;
    h.writeFreshArchive();
    h.host.terminal.monochrome = true;
    h.key("x");
    h.key("x");
    h.host.terminal.quietLimit = 20;
    h.run();
    EXPECT_EQ(h.attr(2, 33), 0x0F);  // bright white on blue becomes bright white on black
    EXPECT_EQ(h.attr(6, 7), 0x07);   // black on brown becomes grey on black
    EXPECT_EQ(h.attr(5, 5), 0x0F);
}

}  // namespace
}  // namespace tessix
