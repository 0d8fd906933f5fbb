/*
 * Draws the side panel on a cleared screen and compares its rows with the expected text, colour
 * and blank surroundings.
 */
#include <gtest/gtest.h>

#include "app/StartUp.h"
#include "display/Pictures.h"
#include "display/SidePanel.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

TEST(SidePanel, TitleLegendHomeLineAndPromptInTheTextColours) {
    testing::GameHarness h;
    initSettings(h.game);
    clearScreen(h.game.console);
    drawSidePanel(h.game.console);
    const Page& screen = h.game.console.display;
    struct Row {
        int row;
        std::string text;
    };
    for (const auto& [row, text] :
         {Row{3, "TESSIX CHALLENGE"}, Row{8, "  # DOWN =[\x19]."}, Row{9, "  # LEFT =[\x1b]."},
          Row{10, "  # RIGHT=[\x1a]."}, Row{11, "  # UP   =[\x18]."}, Row{12, "Main Menu=[HOME]."},
          Row{13, "  Type Any Key:"}}) {
        EXPECT_EQ(test::textAt(screen, row, 63, static_cast<int>(text.size())), text) << row;
        EXPECT_EQ(screen.at(row, 63).attr, 0x1F) << row;
        // The cell behind the text is blank, so a longer text than expected fails too.
        EXPECT_EQ(screen.at(row, 63 + static_cast<int>(text.size())), (Cell{' ', 0x1F})) << row;
    }
    // Columns 56 to 80 are what the widest board frame, 55 columns, leaves free; these rows are
    // blank across them.
    for (int row : {1, 2, 4, 5, 6, 7, 14, 25}) {
        EXPECT_EQ(test::textAt(screen, row, 56, 25), std::string(25, ' ')) << row;
    }
}

}  // namespace
}  // namespace tessix
