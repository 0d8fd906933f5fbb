// The sound helpers every part of the game uses.
#pragma once

#include <string>
#include <string_view>

namespace tessix {

struct Speaker;
struct SoundState;

// The 35 natural notes from F in octave 1 to E in octave 6, three characters each.
inline constexpr std::string_view noteTable =
    "O1FO1GO1AO1BO2CO2DO2EO2FO2GO2AO2BO3CO3DO3EO3FO3GO3AO3BO4CO4DO4EO4FO4GO4AO4BO5CO5DO5EO5FO5G"
    "O5AO5BO6CO6DO6E";

void playMusic(Speaker& speaker, std::string_view music);
void tone(Speaker& speaker, double hertz, double ticks);
int queuedNotes(Speaker& speaker);
void waitMusicDone(Speaker& speaker);
// Starts tune k (1..7) of the stored tunes, after an optional prefix.
void playTune(Speaker& speaker, int k, std::string_view prefix = {});
// Position (from 1) of the note of tile value v in noteTable.
int noteOffset(int v);
// The music of tile value v's note (1..35): the prefix, which sets how the note sounds, and the
// note.
std::string tileNote(int v, std::string_view prefix);
// With sound on, the note of tile value v after the prefix; for the empty cell (0) a rest of
// half a second.
void playTileNote(Speaker& speaker, int v, std::string_view prefix);
// The signal for a key or input that is not accepted.
void warble(Speaker& speaker, int height);
void fillTunes(SoundState& sound);

}  // namespace tessix
