// The speaker's sounds in the browser: each sound of the timeline becomes a square wave of the
// page's AudioContext (page/sound.js), started and stopped at its place on the timeline, moved to
// the context's own clock. The browser lets a page sound only after a key or a click on it: what
// is due before the first one stays silent.
#pragma once

#include "platform/AudioSink.h"

namespace tessix {

class WebAudioSink : public AudioSink {
public:
    void play(const TimedSound& sound, MonoTime now) override;
};

}  // namespace tessix
