#include "sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/Game.h"
#include "console/Input.h"
#include "sound/Tunes.h"

namespace tessix {

namespace {

// Foreground notes follow each other without gaps when the wait ends on the monotonic clock.
void waitForPlayer(Game& game, double seconds) {
    waitUntil(game, game.os.clock.now() + seconds);
}

}  // namespace

void playMusic(Game& game, std::string_view music) {
    double seconds = game.player.play(music);
    if (seconds > 0) waitForPlayer(game, seconds);
}

void tone(Game& game, double hertz, double ticks) {
    double seconds = game.player.tone(hertz, ticks);
    if (seconds > 0) waitForPlayer(game, seconds);
}

int queuedNotes(Game& game) {
    return game.player.queuedNotes();
}

void waitMusicDone(Game& game) {
    // An idle tune may join the queue meanwhile; the wait goes on until it is empty.
    while (queuedNotes(game) > 0) {
        waitForPlayer(game, std::max(game.player.secondsLeft(), 0.001));
    }
}

void playTune(Game& game, int k, std::string_view prefix) {
    playMusic(game, std::string(prefix) + game.sound.tunes[static_cast<std::size_t>(k - 1)]);
}

int noteOffset(int v) {
    return 3 * v - 2;
}

void playTileNote(Game& game, int v) {
    if (!game.settings.soundOn) return;
    if (v == 0) {
        waitSeconds(game, 0.5);
        return;
    }
    auto note = noteTable.substr(static_cast<std::size_t>(noteOffset(v) - 1), 3);
    playMusic(game, game.sound.notePrefix + std::string(note));
}

void warble(Game& game, int height) {
    playMusic(game, "MBMN");
    if (height < 0 || height > 5000) return;
    for (int degrees = 0; degrees <= 165; degrees += 15) {
        double x = degrees * std::numbers::pi / 180;
        // nearbyint rounds halves to even.
        tone(game, std::nearbyint(std::abs(height * std::sin(x)) + 500), 0.6);
    }
}

void fillTunes(Game& game) {
    for (std::size_t k = 0; k < storedTunes.size(); ++k) game.sound.tunes[k] = storedTunes[k];
}

}  // namespace tessix
