// The music notation against any string from any player state: notes and pauses have sane
// pitches and lengths, the state stays in its ranges, reading is repeatable, and an unknown
// command after a complete string stops reading without changing what came before.
//
// Input: five bytes of starting state (tempo, octave, length, articulation, background), then
// the string.
#include <cmath>
#include <cstdint>
#include <string>

#include "Fuzz.h"
#include "sound/Music.h"

namespace {

using tessix::MusicState;
using tessix::ParsedMusic;
using tessix::fuzz::check;

bool sameEvents(const ParsedMusic& a, const ParsedMusic& b) {
    if (a.events.size() != b.events.size()) return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const auto &x = a.events[i], &y = b.events[i];
        if (x.hertz != y.hertz || x.sounding != y.sounding || x.length != y.length) return false;
    }
    return true;
}

bool sameState(const MusicState& a, const MusicState& b) {
    return a.tempo == b.tempo && a.octave == b.octave && a.length == b.length &&
           a.articulation == b.articulation && a.background == b.background;
}

void checkState(const MusicState& state) {
    check(state.tempo >= 32 && state.tempo <= 255, "tempo 32..255");
    check(state.octave >= 0 && state.octave <= 6, "octave 0..6");
    check(state.length >= 1 && state.length <= 64, "length 1..64");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessix::fuzz::Input input(data, size);
    MusicState start;
    start.tempo = 32 + input.byte() % 224;
    start.octave = input.byte() % 7;
    start.length = 1 + input.byte() % 64;
    start.articulation = static_cast<tessix::Articulation>(input.byte() % 3);
    start.background = input.byte() & 1u;
    std::string music(input.rest());

    MusicState state = start;
    ParsedMusic parsed = tessix::parseMusic(music, state);
    checkState(state);
    check(parsed.events.size() <= music.size(), "each note or pause takes a character");
    // The lowest pitch is C flat in octave 0, the highest B sharp in octave 6; the longest note
    // is a whole at tempo 32 with its dots, under twice its plain length.
    for (const tessix::MusicEvent& e : parsed.events) {
        check(e.hertz == 0 ||
                  (e.hertz >= tessix::noteHertz(0, -1) && e.hertz <= tessix::noteHertz(6, 12)),
              "a pitch the speaker table has");
        check(std::isfinite(e.length) && e.length > 0 && e.length < 2 * 240.0 / 32,
              "a length between nothing and two whole notes at tempo 32");
        check(e.sounding >= 0 && e.sounding <= e.length, "sounding within the length");
    }

    MusicState again = start;
    ParsedMusic repeated = tessix::parseMusic(music, again);
    check(sameEvents(parsed, repeated) && repeated.complete == parsed.complete &&
              sameState(state, again),
          "the same string from the same state reads the same");

    if (parsed.complete) {
        MusicState stopped = start;
        ParsedMusic withUnknown = tessix::parseMusic(music + "X", stopped);
        check(!withUnknown.complete && sameEvents(parsed, withUnknown) && sameState(state, stopped),
              "an unknown command after a complete string changes nothing before it");
    }
    return 0;
}
