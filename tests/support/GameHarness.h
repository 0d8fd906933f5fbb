// A whole game on the headless platform, for tests that drive it with scripted keys and read
// the screen, the sound record and the files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/AudioSink.h"
#include "platform/headless/Headless.h"
#include "sound/RecordingPlayer.h"
#include "sound/TimelinePlayer.h"
#include "support/Press.h"

namespace tessix::testing {

struct GameHarness {
    explicit GameHarness(double startSecondsSinceMidnight = 12 * 3600.0,
                         std::string commandLine = {})
        : host(startSecondsSinceMidnight, std::move(commandLine)) {}

    HeadlessPlatform host;
    // The real player on the virtual clock, into a silent record of what it sounds.
    RecordingSink output;
    TimelinePlayer timelinePlayer{host.clock, output};
    RecordingPlayer player{host.clock, timelinePlayer};
    Game game{host.platform, player};

    // Runs the program until it ends (its exit status) or the script runs out (nullopt).
    std::optional<int> run();

    // Keys (and mouse presses) at the given virtual time, or after the previous one.
    void keyAt(double at, const Press& key) { host.terminal.keyAt(at, key.input); }
    void key(const Press& key, double after = 0.1) { host.terminal.keyAfter(after, key.input); }
    // A press of the first mouse button on a screen cell.
    void clickAt(double at, int row, int column) { host.terminal.clickAt(at, row, column); }
    // A key each for the title and history pages; the menu is drawn at about 8.2 s.
    void passStartPages() {
        key("x");
        key("x");
    }

    // A fresh, valid archive in the game's folder; returns its bytes.
    std::vector<std::uint8_t> writeFreshArchive();
    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> readFile(const std::string& name);

    // What the terminal shows: the last page presented.
    const Page& screen() const { return host.terminal.screen; }
    std::string text(int row, int column, int length) const;
    std::uint8_t attr(int row, int column) const { return screen().at(row, column).attr; }

    // The music strings and tones requested so far, each with the time it was asked for.
    std::vector<SoundRequest>& sounds() { return player.requests; }
    // Every tone, note and rest the timeline has played or will play, with its start and length.
    const std::vector<TimedSound>& timeline() const { return output.sounds; }
};

// The bytes of an archive with solved puzzles, zero counters and empty tables.
std::vector<std::uint8_t> freshArchiveBytes();

}  // namespace tessix::testing
