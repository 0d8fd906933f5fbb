// The title screen and the history page.
#include "pages/PageBuilder.h"
#include "pages/Pages.h"

namespace tessix {

namespace {

// Kept apart from the page because its length is needed as well as its text: 16 characters are
// centred from column 33 to column 48.
constexpr std::string_view productTitle = "TESSIX CHALLENGE";

// Lays the page out at fixed positions. Body lines start at column 5, which leaves them 76
// columns; a longer line makes putText throw, so no page is returned.
ScreenBlock buildTitlePage() {
    // Background 0 and foreground 15: bright white on black, without blinking.
    constexpr std::uint8_t colour = 0x0F;
    ScreenBlock page = blankPage(colour);
    putText(page, 2, centredColumn(productTitle), productTitle, colour);
    constexpr std::string_view subtitle = "A Sliding-Tile Puzzle Game";
    putText(page, 4, centredColumn(subtitle), subtitle, colour);
    // Rows that are not listed, such as 12, 19 and 22, keep the blanks from blankPage and so
    // separate the paragraphs.
    putLines(page,
             {
                 {6, 5, "TESSIX CHALLENGE sets a square frame of numbered tiles on your screen"},
                 {7, 5, "and asks you to slide them, one at a time, back into order. Practice"},
                 {8, 5, "puzzles come in four sizes, from 3 x 3 up to 6 x 6, and LETTRIKA plays"},
                 {9, 5, "the same game with letters. The challenge puzzles of sizes 4, 5 and 6"},
                 {10, 5, "are the same for every player, and the ten best results of each size"},
                 {11, 5, "are kept in its top-ten table."},
                 {13, 5, "NOTICE"},
                 {14, 5, "This program and its manual, MANUAL.DOC, may be copied and passed on"},
                 {15, 5, "freely, provided that all of its files are passed on together and"},
                 {16, 5, "unchanged, and that nothing is charged for them. The archive file"},
                 {17, 5, "ARCHIVE.TSX holds the challenge puzzles and the top-ten tables of all"},
                 {18, 5, "who play from its folder; MANUAL.DOC says where the game looks for it."},
                 {20, 5, "The program is provided as it is, without warranty of any kind."},
                 {21, 5, "Use it at your own risk, and enjoy it!"},
                 {23, 5, "Press F10 in the main menu for help, or read MANUAL.DOC."},
             },
             colour);
    // 0x8F is the page's 0x0F with bit 7 set, so that only this prompt blinks. Column 34 is what
    // centredColumn gives for its 13 characters, and must be worked out again if the wording
    // changes.
    putText(page, 25, 34, "Press Any Key", 0x8F);
    return page;
}

// Works like buildTitlePage, but with its centred columns written as numbers, so a change to the
// heading or the prompt needs a new column too.
ScreenBlock buildHistoryPage() {
    // Background 6 and foreground 15: bright white on brown. Bit 7 is clear, so nothing on this
    // page blinks.
    constexpr std::uint8_t colour = 0x6F;
    ScreenBlock page = blankPage(colour);
    // Column 23 centres the 36 characters: 44 / 2 + 1.
    putText(page, 2, 23, "A Brief History of TESSIX CHALLENGE:", colour);
    putLines(page,
             {
                 {4, 5, "TESSIX is built on a puzzle invented in 1878: fifteen numbered tiles"},
                 {5, 5, "that slide about in a square frame of four by four cells, one of which"},
                 {6, 5, "is left empty. Within two years half the world was sliding tiles, and"},
                 {7, 5, "the puzzle went by many names: the \"15 Puzzle\", the \"Boss Puzzle\","},
                 {8, 5, "the \"Jeu de Taquin\" in France and the \"Teasing Game\" in England."},
                 {10, 5, "At the height of the craze a prize was offered to anyone who could"},
                 {11, 5, "bring home a frame in which only tiles 14 and 15 had been exchanged."},
                 {12, 5, "Nobody ever collected it: that position cannot be solved. In fact,"},
                 {13, 5, "exactly half of all the ways of putting the tiles in the frame cannot"},
                 {14, 5, "be solved, however long you slide."},
                 {16, 5, "Which half a position belongs to is easy to find out. With the empty"},
                 {17, 5, "cell at the bottom right, read the tiles row by row and count the"},
                 {18, 5, "inversions: the pairs of tiles in which a larger number comes before a"},
                 {19, 5, "smaller one. An odd count means the puzzle can never be solved."},
                 {21, 5, "So a 4 x 4 puzzle has 16!/2 = 10,461,394,944,000 solvable positions."},
                 {22, 5, "Every TESSIX puzzle is scrambled by real moves, so each one of them can"},
                 {23, 5, "be solved. The only question is: in how few moves?"},
             },
             colour);
    // The body ends on row 23, so the prompt follows directly on row 24. Its 30 characters from
    // column 26 end at column 55.
    putText(page, 24, 26, "Press Any Key For Next Screen:", colour);
    return page;
}

}  // namespace

const ScreenBlock& titlePage() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // good and later calls cost nothing. If the building throws, the page does not count as made
    // and the next call builds it again.
    static const ScreenBlock page = buildTitlePage();
    return page;
}

const ScreenBlock& historyPage() {
    // Built once at first use, in the same way as the title page.
    static const ScreenBlock page = buildHistoryPage();
    return page;
}

}  // namespace tessix
