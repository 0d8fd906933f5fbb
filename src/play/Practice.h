// The practice flow from the main menu: the size prompt (or LETTRIKA), the solved board, the
// scramble and play, and back to the menu.
#pragma once

namespace tessix {

struct Game;

void startPractice(Game& game);
// The LETTRIKA question: polls until both missing letters have been named, in either order.
void askMissingLetters(Game& game);

}  // namespace tessix
