/*
 * Lays every sound end to end on one clock: music strings and single tones both become events,
 * each handed to the sink with its start time and remembered by its end time. Ends already past
 * are dropped before the queue is counted or added to. The wait returned depends on the foreground
 * or background state the last string left.
 */
#include "sound/TimelinePlayer.h"

#include <algorithm>

namespace tessix {

double TimelinePlayer::play(std::string_view music) {
    return enqueue(parseMusic(music, state_).events);
}

double TimelinePlayer::tone(double hertz, double ticks) {
    if (ticks <= 0) return 0;
    double seconds = ticks / clockTicksPerSecond;
    return enqueue({{std::max(hertz, 0.0), seconds, seconds}});
}

int TimelinePlayer::queuedNotes() {
    MonoTime now = clock_.now();
    while (!ends_.empty() && ends_.front() <= now) ends_.pop_front();
    return static_cast<int>(ends_.size());
}

double TimelinePlayer::secondsLeft() {
    if (queuedNotes() == 0) return 0;
    return ends_.back() - clock_.now();
}

double TimelinePlayer::enqueue(const std::vector<MusicEvent>& events) {
    if (events.empty()) return 0;
    queuedNotes();  // forgets what is over
    MonoTime now = clock_.now();
    MonoTime at = ends_.empty() ? now : std::max(now, ends_.back());
    for (const MusicEvent& event : events) {
        sink_.play({event.hertz, at, event.sounding}, now);
        at += event.length;
        ends_.push_back(at);
    }
    if (!state_.background) return at - now;
    // The last sound gets into a full queue once enough of those before it are over.
    auto size = static_cast<int>(ends_.size());
    if (size <= capacity_) return 0;
    // With room for 512 and 515 queued, this is index 2: once that third sound is over, 512
    // remain.
    return ends_[static_cast<std::size_t>(size - capacity_ - 1)] - now;
}

}  // namespace tessix
