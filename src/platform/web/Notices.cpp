/*
 * Builds whole pages in memory and returns them; showing them and waiting for the key is left to
 * the caller. Each page is filled or copied first and `centre` then writes over it.
 */
#include "platform/web/Notices.h"

#include <string>

namespace tessix {

namespace {

void centre(Page& page, int row, const std::string& text, std::uint8_t attribute) {
    // Columns count from 1, and an odd leftover blank falls on the right: 31 characters in 80
    // columns start at 25 and end at 55. The text must fit in one row.
    const int column = (screenColumns - static_cast<int>(text.size())) / 2 + 1;
    for (std::size_t k = 0; k < text.size(); ++k) {
        page.at(row, column + static_cast<int>(k)) = {static_cast<std::uint8_t>(text[k]),
                                                      attribute};
    }
}

constexpr std::uint8_t whiteOnBlue = 0x1F;
constexpr std::uint8_t cyanOnBlue = 0x1B;
constexpr std::uint8_t greyOnBlack = 0x07;

}  // namespace

Page closingTitle(const Page& lastScreen, bool messageShown) {
    Page page;
    if (messageShown) {
        page = lastScreen;
        // `centre` touches just the cells of its text, so old characters would stay beside it
        // without this.
        for (int column = 1; column <= screenColumns; ++column) {
            page.at(screenRows, column) = {' ', greyOnBlack};
        }
        centre(page, screenRows, "Press any key or click to start TESSIX again.", greyOnBlack);
        return page;
    }
    page.fill({' ', whiteOnBlue});
    centre(page, 10, "TESSIX CHALLENGE", whiteOnBlue);
    centre(page, 12, "Thank you for playing.", cyanOnBlue);
    centre(page, 15, "Press any key or click to start again.", whiteOnBlue);
    return page;
}

Page shellNotice() {
    Page page;
    page.fill({' ', greyOnBlack});
    centre(page, 12, "A browser has no shell to open.", greyOnBlack);
    centre(page, 13, "Press any key or click to go back to TESSIX.", greyOnBlack);
    return page;
}

}  // namespace tessix
