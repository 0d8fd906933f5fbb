// The pages the browser's platform shows itself, where the terminal would hand the screen back:
// the closing title after the game ends, and the notice that takes the shell's place.
#pragma once

#include "platform/Cells.h"

namespace tessix {

// Bright white and light cyan on blue, as the game's own pages, with the key or click that
// starts the game again. After a message that ended the game (`messageShown`), the message stays
// and the last row tells of the new start.
Page closingTitle(const Page& lastScreen, bool messageShown);
Page shellNotice();

}  // namespace tessix
