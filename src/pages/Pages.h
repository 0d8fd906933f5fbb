// The full-screen pages: title, history, demo board and the six help pages.
#pragma once

#include "console/Block.h"

namespace tessix {

struct ConsoleState;
struct Io;
struct Speaker;

// Each page is an 80 x 25 block with its default place at row 1, column 1.
const ScreenBlock& titlePage();
const ScreenBlock& historyPage();
const ScreenBlock& demoBoardPage();
// The demo board for a monochrome screen: its HOME tiles in reverse video, as on the board.
const ScreenBlock& monochromeDemoBoardPage();
const ScreenBlock& helpPage(int page);  // 1..6

// Draw a page straight onto the display; waiting is the caller's.
void showTitleScreen(ConsoleState& console);
void showHistoryPage(ConsoleState& console);
void showDemoBoard(ConsoleState& console);
// Help 1 to help 6 in turn; returns after Esc on a page or any key on help 6.
void showHelpPages(Io& io, Speaker& speaker);

}  // namespace tessix
