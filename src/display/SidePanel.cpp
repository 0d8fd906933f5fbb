/*
 * Prints the fixed rows of the panel through a small lambda that holds the console and the column,
 * with legendLine joining each key label to its arrow.
 */
#include "display/SidePanel.h"

#include <string>

#include "console/Console.h"

namespace tessix {

namespace {

// The arrows of code page 437.
constexpr char arrowDown = 25;
constexpr char arrowLeft = 27;
constexpr char arrowRight = 26;
constexpr char arrowUp = 24;

std::string legendLine(const char* label, char arrow) {
    // The label becomes a std::string first: a char added to the bare pointer would move the
    // pointer instead of appending the arrow.
    return std::string(label) + arrow + "].";
}

}  // namespace

void drawSidePanel(ConsoleState& console) {
    auto line = [&](int row, const std::string& text) {
        printText(console, row, panelColumn, text);
    };
    line(3, "TESSIX CHALLENGE");
    // In the order of the move letters "DLRU".
    line(8, legendLine("  # DOWN =[", arrowDown));
    line(9, legendLine("  # LEFT =[", arrowLeft));
    line(10, legendLine("  # RIGHT=[", arrowRight));
    line(11, legendLine("  # UP   =[", arrowUp));
    line(homeLineRow, homeLine);
    line(13, "  Type Any Key:");
}

}  // namespace tessix
