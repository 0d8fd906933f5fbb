// Waiting for the lock of a shared file that another program holds, as the player sees it: after
// a moment the screen says which file it waits for, and Esc gives up.
#pragma once

#include <functional>
#include <string>

#include "console/Io.h"
#include "platform/Platform.h"

namespace tessix {

// How a transaction takes the lock of each file it changes: as Files::lock by default, or on the
// player's terms.
using LockTaker = std::function<LockResult(const std::string& name)>;

// The error of a LockResult when the player gave up waiting: nothing was written.
constexpr int lockGivenUp = -1;

// A moment so short that a player does not notice it goes by before the wait is shown.
constexpr double lockNoticeDelay = 0.5;
// How often a held lock is tried again: the wait blocks on the keyboard in between.
constexpr double lockRetrySeconds = 0.05;

// Shows (true) or takes away (false) the words that say the game waits for the file named.
using LockNotice = std::function<void(bool shown, const std::string& name)>;

// Takes the lock of the file, trying again at each retry while another program holds it; after
// lockNoticeDelay the notice is shown, and Esc gives up (error lockGivenUp). Other keys pressed
// meanwhile are dropped.
LockResult waitForLock(Io& io, Files& files, const std::string& name, const LockNotice& notice);

// The same as a LockTaker.
LockTaker lockTakerOnScreen(Io& io, Files& files, LockNotice notice);

}  // namespace tessix
