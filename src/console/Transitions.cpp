/*
 * Moves the off-screen page onto the display in steps, presenting the display and calling the
 * terminal's transitionStep after each. The page must be drawn in screenBuffer beforehand; it is
 * only read here.
 */
#include "console/Transitions.h"

#include "console/Input.h"
#include "console/Io.h"

namespace tessix {

// Cells of the page whose character and attribute are both 0 are not copied.
static void copyCell(const Page& page, int row, int fromColumn, Page& screen, int toColumn) {
    const Cell& cell = page.at(row, fromColumn);
    if (cell.ch == 0 && cell.attr == 0) return;
    screen.at(row, toColumn) = cell;
}

static void showStep(Io& io) {
    flush(io);
    io.terminal.transitionStep();
}

void slideInTransition(Io& io) {
    const Page& page = io.console.screenBuffer;
    Page& screen = io.console.display;
    // Step k shows k columns at each edge. At k = 1 page column 40 lands on screen column 1 and
    // column 41 on 80; at k = 40 every column is in its own place.
    for (int k = 1; k <= 40; ++k) {
        for (int row = 1; row <= screenRows; ++row) {
            for (int i = 0; i < k; ++i) {
                copyCell(page, row, 41 - k + i, screen, 1 + i);
                copyCell(page, row, 41 + i, screen, 81 - k + i);
            }
        }
        showStep(io);
    }
}

void centreOutTransition(Io& io) {
    const Page& page = io.console.screenBuffer;
    Page& screen = io.console.display;
    for (int k = 1; k <= 39; ++k) {
        for (int row = 1; row <= screenRows; ++row) {
            // Each half is shifted starting from its outer edge, so a cell is read before it is
            // overwritten.
            for (int column = 1; column <= 41 - k - 1; ++column) {
                screen.at(row, column) = screen.at(row, column + 1);
            }
            for (int column = 80; column >= 40 + k + 1; --column) {
                screen.at(row, column) = screen.at(row, column - 1);
            }
            for (int column = 41 - k; column <= 40 + k; ++column) {
                copyCell(page, row, column, screen, column);
            }
        }
        showStep(io);
    }
    // The last step of the loop opened columns 2 to 79 only; this copy brings in columns 1 and 80.
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column)
            copyCell(page, row, column, screen, column);
    }
    showStep(io);
}

}  // namespace tessix
