// The practice flow from the main menu: the size prompt (or LETTRIKA), the solved board, the
// scramble and play. The caller redraws the menu.
#pragma once

#include "play/PlayContext.h"
#include "play/PlayRules.h"

namespace tessix {

PlayOutcome startPractice(PlayContext& ctx);
// The LETTRIKA question: polls until both missing letters have been named, in either order.
void askMissingLetters(PlayContext& ctx);

}  // namespace tessix
