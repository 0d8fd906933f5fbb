#include "sound/Sound.h"

#include <cmath>
#include <numbers>

#include "app/Game.h"
#include "console/Input.h"

namespace tessix {

// One PC clock tick, the unit of tone lengths.
constexpr double tickSeconds = 1 / 18.2;

void playMusic(Game& game, std::string_view music) {
    double seconds = game.player.play(music);
    if (seconds > 0) waitSeconds(game, seconds);
}

void tone(Game& game, double hertz, double ticks) {
    double seconds = game.player.tone(hertz, ticks);
    if (seconds > 0) waitSeconds(game, seconds);
}

int queuedNotes(Game& game) { return game.player.queuedNotes(); }

void waitMusicDone(Game& game) {
    while (queuedNotes(game) > 0) waitSeconds(game, tickSeconds);
}

void playTune(Game& game, int k, std::string_view prefix) {
    playMusic(game, std::string(prefix) + game.sound.tunes[static_cast<std::size_t>(k - 1)]);
}

int noteOffset(int v) { return 3 * v - 2; }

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
        tone(game, std::nearbyint(std::abs(height * std::sin(x)) + 500), 0.6);
    }
}

void fillTunes(Game& game) {
    game.sound.tunes = {
        "MBMNT120O3L8CEGO4CO3GECEGEL4C",
        "MBMNT120O3L8EGAGEDCDEGAGEDL4CL8GGL4C",
        "MBMNT120O3L8CDEFGABO4CO3BAGFEDCL4DEFGO4CO3GECL8EFGAGFEDL4EDCL8CDEFGL4AGFEDCO2BO3L2C",
        "MBMNT240O3L8GGGO4CO3GO4CEO3GO4CEGO5CO4GECO3GO4CL4EGO5L2CMNT120",
        "T120O3L8CEGEFAGFEGFEDFEDCEDCO2BO3DCO2BAGO3L4C",
        "T150O4L8CO3GECEGO4CL4O3GL8FEDL4CMNT120",
        "T120MLO3L8EGO4CO3GMNEFDL4CMLL8EGAGMNFEDL4EMN",
    };
}

}  // namespace tessix
