// The main menu: ten function-key boxes whose keys start every activity.
#pragma once

#include <string>

#include "console/Block.h"

namespace tessix {

struct Game;

[[noreturn]] void mainMenu(Game& game);
void drawMainMenu(Game& game);
// Flashes the box of "F1".."F10" in the highlight colour for half a second.
void flashKeyBox(Game& game, const std::string& keyName);

const ScreenBlock& mainMenuBlock();
// The box of key Fk alone, with its own colour map, at its place on the menu.
const ScreenBlock& keyBoxBlock(int k);

}  // namespace tessix
