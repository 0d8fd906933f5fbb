// Listening to the tiles during play: Space plays the note of a typed tile number, Alt+F7 the
// notes of every cell in reading order. Both show the music-note mark at (21, 70) meanwhile.
#pragma once

namespace tessix {

struct PlayContext;

void playTypedNote(PlayContext& ctx);
void playAllNotes(PlayContext& ctx);

}  // namespace tessix
