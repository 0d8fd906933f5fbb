// The music macro language of the speaker player: notes, pauses, octave, length, tempo,
// articulation and foreground or background, read left to right with upper-case letters.
#pragma once

#include <string_view>
#include <vector>

namespace tessix {

enum class Articulation { normal, legato, staccato };

// What one string leaves for the next: the player never resets it.
struct MusicState {
    int tempo = 120;  // quarter notes per minute
    int octave = 4;
    int length = 4;  // the default note length: 1 whole, 2 half, 4 quarter, ...
    Articulation articulation = Articulation::normal;
    bool background = false;
};

// One note or pause of a string. A note sounds for `sounding` seconds and is silent for the rest
// of its `length`; a pause has hertz 0.
struct MusicEvent {
    double hertz = 0;
    double sounding = 0;
    double length = 0;
};

struct ParsedMusic {
    std::vector<MusicEvent> events;
    // False when the string held a command the player does not know: the events stop there.
    bool complete = true;
};

// Reads a string with the player's state and leaves the state as the string sets it.
ParsedMusic parseMusic(std::string_view music, MusicState& state);

// The whole-hertz pitch of a semitone (0 = C .. 11 = B; -1 and 12 step into the octaves beside)
// in an octave: the octave-6 table divided by a power of two, halves rounded up.
int noteHertz(int octave, int semitone);

// Seconds of a note or pause of length L at tempo T with the given dots.
double noteSeconds(int length, int tempo, int dots);

}  // namespace tessix
