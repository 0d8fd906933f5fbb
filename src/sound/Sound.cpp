#include "sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/Speaker.h"
#include "sound/Tunes.h"

namespace tessix {

namespace {

// Foreground notes follow each other without gaps when the wait ends on the monotonic clock.
void waitForPlayer(Speaker& speaker, double seconds) {
    speaker.waits.until(speaker.waits.clock.now() + seconds);
}

}  // namespace

void playMusic(Speaker& speaker, std::string_view music) {
    double seconds = speaker.player.play(music);
    if (seconds > 0) waitForPlayer(speaker, seconds);
}

void tone(Speaker& speaker, double hertz, double ticks) {
    double seconds = speaker.player.tone(hertz, ticks);
    if (seconds > 0) waitForPlayer(speaker, seconds);
}

int queuedNotes(Speaker& speaker) {
    return speaker.player.queuedNotes();
}

void waitMusicDone(Speaker& speaker) {
    // An idle tune may join the queue meanwhile; the wait goes on until it is empty.
    while (queuedNotes(speaker) > 0) {
        waitForPlayer(speaker, std::max(speaker.player.secondsLeft(), 0.001));
    }
}

void playTune(Speaker& speaker, int k, std::string_view prefix) {
    playMusic(speaker, std::string(prefix) + speaker.sound.tunes[static_cast<std::size_t>(k - 1)]);
}

int noteOffset(int v) {
    return 3 * v - 2;
}

std::string tileNote(int v, std::string_view prefix) {
    return std::string(prefix) +
           std::string(noteTable.substr(static_cast<std::size_t>(noteOffset(v) - 1), 3));
}

void playTileNote(Speaker& speaker, int v, std::string_view prefix) {
    if (!speaker.sound.soundOn) return;
    if (v == 0) {
        speaker.waits.seconds(0.5);
        return;
    }
    playMusic(speaker, tileNote(v, prefix));
}

void warble(Speaker& speaker, int height) {
    constexpr int steps = 12;
    playMusic(speaker, "MBMN");
    if (height < 0 || height > 5000) return;
    // A warble never holds the program up: into a queue already full of them (a burst of keys
    // that are not accepted) it is not queued, or every key of the burst would wait its turn.
    if (speaker.player.room() < steps) return;
    for (int degrees = 0; degrees < 15 * steps; degrees += 15) {
        double x = degrees * std::numbers::pi / 180;
        // nearbyint rounds halves to even.
        tone(speaker, std::nearbyint(std::abs(height * std::sin(x)) + 500), 0.6);
    }
}

void fillTunes(SoundState& sound) {
    for (std::size_t k = 0; k < storedTunes.size(); ++k) sound.tunes[k] = storedTunes[k];
}

}  // namespace tessix
