/*
 * Passes a sound's numbers on to the page's script, with `now` so that `start` can be placed
 * against it.
 */
#include "platform/web/WebAudioSink.h"

#include <emscripten.h>

namespace tessix {

namespace {

EM_JS(void, web_sound, (double hertz, double start, double seconds, double now),
      { tessixPage.sound.play(hertz, start, seconds, now); });

}  // namespace

void WebAudioSink::play(const TimedSound& sound, MonoTime now) {
    web_sound(sound.hertz, sound.start, sound.seconds, now);
}

}  // namespace tessix
