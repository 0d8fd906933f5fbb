// The fixed text of the side panel right of the board: the title, the legend of the move keys,
// the Home line and the key prompt.
#pragma once

namespace tessix {

struct ConsoleState;

// Where the panel's rows begin.
constexpr int panelColumn = 63;
// Where the lines below the panel begin: the countdown, the top-ten line, names and questions.
constexpr int messageColumn = 60;
constexpr int homeLineRow = 12;
inline constexpr const char* homeLine = "Main Menu=[HOME].";

void drawSidePanel(ConsoleState& console);

}  // namespace tessix
