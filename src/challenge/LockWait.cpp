/*
 * Loops over three steps: try the lock, drain the keyboard, sleep until something is due. Any
 * attempt that is not busy ends the loop, so errors other than a held lock reach the caller at
 * once.
 */
#include "challenge/LockWait.h"

#include <algorithm>

#include "console/Events.h"
#include "console/Input.h"
#include "console/Keys.h"

namespace tessix {

LockResult waitForLock(Io& io, Files& files, const std::string& name, const LockNotice& notice) {
    const MonoTime start = io.clock.now();
    bool shown = false;
    // Both ways out pass through here, so a notice that went up is taken down once, and one that
    // never went up causes no call.
    auto done = [&](LockResult result) {
        if (shown) notice(false, name);
        return result;
    };
    for (;;) {
        LockResult attempt = files.tryLock(name);
        if (!attempt.busy) return done(std::move(attempt));
        while (auto key = pollKey(io)) {
            if (*key == keyEsc) return done({lockGivenUp, nullptr});
        }
        const MonoTime now = io.clock.now();
        if (!shown && now >= start + lockNoticeDelay) {
            notice(true, name);
            shown = true;
        }
        MonoTime next = now + lockRetrySeconds;
        // Only while the notice is still to come: once shown, its due time lies in the past and
        // would leave the loop no sleep.
        if (!shown) next = std::min(next, start + lockNoticeDelay);
        if (auto event = nextEventDeadline(io.events)) next = std::min(next, *event);
        idleUntil(io, next);
    }
}

LockTaker lockTakerOnScreen(Io& io, Files& files, LockNotice notice) {
    return [&io, &files, notice = std::move(notice)](const std::string& name) {
        return waitForLock(io, files, name, notice);
    };
}

}  // namespace tessix
