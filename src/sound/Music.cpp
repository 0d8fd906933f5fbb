/*
 * Translates a string of music commands into a list of timed notes and pauses. parseMusic skips
 * blanks and hands each command to readCommand, which either changes the caller's MusicState or
 * appends an event worked out from it by noteHertz and noteSeconds. The state outlives the call,
 * so octave, length, tempo and articulation carry over to the next string. The first command that
 * is not understood ends the parse, with the events and state changes before it kept.
 */
#include "sound/Music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace tessix {

namespace {

// Octave 6 from C to B, in whole hertz.
constexpr std::array<int, 12> octaveSix = {4186, 4435, 4699, 4978, 5274, 5588,
                                           5920, 6272, 6645, 7040, 7459, 7902};

// Semitones of the natural notes A..G above C.
constexpr std::array<int, 7> naturalSemitone = {9, 11, 0, 2, 4, 5, 7};

constexpr int maxOctave = 6;
constexpr int maxLength = 64;
constexpr int minTempo = 32;
constexpr int maxTempo = 255;

// A cursor over text it does not own, so the text must outlive it. At the end peek gives '\0',
// which is why takeIf and number need no test of their own.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool done() const { return pos_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[pos_]; }
    // Has no bounds check: call it only when done() is false or peek has shown a character.
    char take() { return text_[pos_++]; }
    bool takeIf(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // A decimal number, if digits follow. Long runs of digits saturate, so they fail the range
    // checks instead of overflowing.
    std::optional<int> number() {
        if (!std::isdigit(static_cast<unsigned char>(peek()))) return std::nullopt;
        long value = 0;
        while (std::isdigit(static_cast<unsigned char>(peek()))) {
            value = std::min(value * 10 + (take() - '0'), 1'000'000L);
        }
        return static_cast<int>(value);
    }
    int dots() {
        int count = 0;
        while (takeIf('.')) ++count;
        return count;
    }
    void skipBlanks() {
        while (takeIf(' ')) {
        }
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The share of a note's time that is heard; the rest is silence before the next one.
double soundingPart(Articulation articulation) {
    switch (articulation) {
        case Articulation::legato:
            return 1.0;
        case Articulation::staccato:
            return 0.75;
        case Articulation::normal:
            break;
    }
    return 0.875;
}

// A missing number counts as out of range, so commands that require one fail without it.
bool inRange(std::optional<int> value, int low, int high) {
    return value && *value >= low && *value <= high;
}

// One command at the reader's position; false when it is not one the player knows.
bool readCommand(Reader& in, MusicState& state, std::vector<MusicEvent>& events) {
    char c = in.take();
    if (c >= 'A' && c <= 'G') {
        // The table runs from A, not C: the letter C has index 2 and gives semitone 0.
        int semitone = naturalSemitone[static_cast<std::size_t>(c - 'A')];
        if (in.takeIf('+') || in.takeIf('#')) {
            ++semitone;
        } else if (in.takeIf('-')) {
            // C- becomes -1 and B+ becomes 12; noteHertz moves these into the neighbouring octave.
            --semitone;
        }
        // A length written after a note holds for that note only; the L command changes the state.
        int length = state.length;
        if (auto given = in.number()) {
            if (!inRange(given, 1, maxLength)) return false;
            length = *given;
        }
        double seconds = noteSeconds(length, state.tempo, in.dots());
        // The frequency, the time heard and the whole time. At length 4, tempo 120 and normal
        // articulation these times are 0.4375 s and 0.5 s.
        events.push_back({static_cast<double>(noteHertz(state.octave, semitone)),
                          seconds * soundingPart(state.articulation), seconds});
        return true;
    }
    switch (c) {
        case 'O': {
            auto octave = in.number();
            if (!inRange(octave, 0, maxOctave)) return false;
            state.octave = *octave;
            return true;
        }
        case '<':
            // At the lowest octave the step is ignored and still succeeds, whereas O with a number
            // out of range fails; '>' does the same at the top.
            if (state.octave > 0) --state.octave;
            return true;
        case '>':
            if (state.octave < maxOctave) ++state.octave;
            return true;
        case 'L': {
            auto length = in.number();
            if (!inRange(length, 1, maxLength)) return false;
            state.length = *length;
            return true;
        }
        case 'T': {
            auto tempo = in.number();
            if (!inRange(tempo, minTempo, maxTempo)) return false;
            state.tempo = *tempo;
            return true;
        }
        case 'P': {
            auto length = in.number();
            if (!inRange(length, 1, maxLength)) return false;
            double seconds = noteSeconds(*length, state.tempo, in.dots());
            // Frequency 0 marks a pause; both times are equal because articulation does not apply
            // to it.
            events.push_back({0, seconds, seconds});
            return true;
        }
        case 'M':
            // An M at the very end of the text must not call take, so it is turned into '\0' and
            // fails in the default case.
            switch (in.done() ? '\0' : in.take()) {
                case 'N':
                    state.articulation = Articulation::normal;
                    return true;
                case 'L':
                    state.articulation = Articulation::legato;
                    return true;
                case 'S':
                    state.articulation = Articulation::staccato;
                    return true;
                case 'F':
                    state.background = false;
                    return true;
                case 'B':
                    state.background = true;
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace

int noteHertz(int octave, int semitone) {
    // Semitones outside 0..11 belong to the octave above or below.
    int steps = octave * 12 + semitone;
    // The remainder takes the sign of a negative dividend, so 12 is added to bring it into 0 ..
    // 11. For C- in octave 0, steps is -1, which gives semitone 11 of octave -1.
    int inOctave = ((steps % 12) + 12) % 12;
    int octaveOf = (steps - inOctave) / 12;
    // Each octave below the sixth halves the frequency: octave 2, semitone 9 is 7040 / 16 = 440
    // Hz.
    double hertz = std::ldexp(octaveSix[static_cast<std::size_t>(inOctave)], octaveOf - maxOctave);
    return static_cast<int>(std::floor(hertz + 0.5));
}

double noteSeconds(int length, int tempo, int dots) {
    // A whole note lasts four beats of 60 / tempo seconds, hence 240; length and tempo must not be
    // 0.
    double seconds = 240.0 / (static_cast<double>(length) * tempo);
    double addition = seconds / 2;
    double total = seconds;
    // Each dot adds half of what the one before added: 0.5 s with two dots is 0.5 + 0.25 + 0.125 =
    // 0.875 s.
    for (int i = 0; i < dots; ++i) {
        total += addition;
        addition /= 2;
    }
    return total;
}

ParsedMusic parseMusic(std::string_view music, MusicState& state) {
    ParsedMusic parsed;
    Reader in(music);
    // Blanks between commands are allowed, as on the PC.
    for (in.skipBlanks(); !in.done(); in.skipBlanks()) {
        if (!readCommand(in, state, parsed.events)) {
            parsed.complete = false;
            break;
        }
    }
    return parsed;
}

}  // namespace tessix
