// The six help pages reached with F10 from the main menu.
#include <array>
#include <stdexcept>

#include "pages/PageBuilder.h"
#include "pages/Pages.h"

namespace tessix {

namespace {

// Shared by pages 1 to 5; page 6 has its own closing line because no page follows it. The prompt
// has 53 characters, so from column 12 it ends in column 64 and from column 15 in column 67. Each
// page picks its own row and column, so a longer prompt has to fit at all of them.
constexpr std::string_view nextPagePrompt = "Press Any Key For Next Screen Or [ESC] For Main Menu:";

// Like the other builders, this one starts from a blank page in one colour and writes text at
// fixed places, given as row, column and text in the lists. Sentences are broken over the rows by
// hand, so a reworded line may need its neighbours broken anew and must stay within the screen's
// 80 columns.
ScreenBlock buildHelp1() {
    // From page 1 to page 6 the colours run from 0x1F to 0x6F: the upper hex digit is the page
    // number and the lower one stays F.
    constexpr std::uint8_t colour = 0x1F;
    ScreenBlock page = blankPage(colour);
    constexpr std::string_view title = "TESSIX CHALLENGE HELP";
    // The column is worked out from the title itself, so a reworded title needs no new number
    // here.
    putText(page, 2, centredColumn(title), title, colour);
    putLines(page,
             {
                 {4, 5, "These pages describe the keys and features of TESSIX CHALLENGE in brief."},
                 {5, 5, "Press any key to turn to the next page, or ESC to go straight back to"},
                 {6, 5, "the main menu. Every function key of the main menu is explained on the"},
                 {7, 5, "pages that follow, together with a few hints on solving puzzles."},
                 {9, 5, "For the full story, with the rules, the scoring and the archive file,"},
                 {10, 5, "read the manual, MANUAL.DOC, that comes with the program."},
                 {11, 3, "Description of function keys:"},
             },
             colour);
    putKeyBox(page, 13, "F1", "Return To DOS: quits TESSIX CHALLENGE.", colour);
    // The sentence breaks at the comma and goes on in the list below, at row 18, column 12. That
    // is two rows under the 16 given here, so the box and its continuation must move together.
    putKeyBox(page, 16, "F2", "Turns sound and music on and off. It works in the main menu,",
              colour);
    putLines(page,
             {
                 {18, 12, "while a puzzle is being scrambled and while you play."},
                 {24, 12, nextPagePrompt},
             },
             colour);
    return page;
}

ScreenBlock buildHelp2() {
    constexpr std::uint8_t colour = 0x2F;
    ScreenBlock page = blankPage(colour);
    putKeyBox(page, 3, "F3", "Practice Puzzles", colour);
    // The line on row 13 has 74 characters from column 5 and so ends in column 78, which leaves
    // room for only two more. The two missing letters of LETTRIKA follow from the size: 5 x 5
    // cells less the empty one take 24 tiles, and the alphabet has 26 letters.
    putLines(
        page,
        {
            {7, 5, "Practice puzzles come in four sizes: 3 x 3, 4 x 4, 5 x 5 and 6 x 6."},
            {8, 5, "Type the size you want when asked. The tiles are set out in order, then"},
            {9, 5, "scrambled unseen by random moves for 15 seconds and shown once mixed."},
            {11, 5, "Move the tiles with the arrow keys: each key slides the tile beside the"},
            {12, 5, "empty cell into it, in the direction of the arrow. A tile that stands"},
            {13, 5, "in its HOME cell is shown green (in reverse video on a monochrome screen)."},
            {14, 5, "After each move you see your moves so far, the percent of tiles HOME"},
            {15, 5, "and your efficiency."},
            {17, 5, "LETTRIKA: type A at the size prompt for a 5 x 5 puzzle of letters in"},
            {18, 5, "place of numbers. Two letters of the alphabet are left out at random,"},
            {19, 5, "and before you play you must name the two letters that are missing."},
            {20, 5, "Then put the letters in alphabetical order, with the empty cell at the"},
            {21, 5, "bottom right."},
            {24, 12, nextPagePrompt},
        },
        colour);
    return page;
}

// The three boxes stand four rows apart, at 4, 8 and 12, and each "or" comes three rows after the
// box above it, at 7 and 11. Moving one box means moving the rows that follow as well.
ScreenBlock buildHelp3() {
    constexpr std::uint8_t colour = 0x3F;
    ScreenBlock page = blankPage(colour);
    putText(page, 2, 5, "CHALLENGE PUZZLES: the same puzzles for every player.", colour);
    putKeyBox(page, 4, "F4", "Challenge Puzzle 4 x 4", colour);
    putText(page, 7, 5, "or", colour);
    putKeyBox(page, 8, "F5", "Challenge Puzzle 5 x 5", colour);
    putText(page, 11, 5, "or", colour);
    putKeyBox(page, 12, "F6", "Challenge Puzzle 6 x 6", colour);
    // The 110% is the rule of shouldRenew in words, so the two must agree: with 100 moves in first
    // place, a tenth place of 109 renews the puzzle and one of 110 does not. Only the moves count
    // there, not the efficiency.
    putLines(page,
             {
                 {15, 5, "A challenge puzzle changes only when the top-ten scores come within"},
                 {16, 5, "110% of the first score. When you solve one, your result is checked"},
                 {17, 5, "against its top ten. If it is not good enough you see the message"},
                 {18, 5, "\"Sorry...Try Again!\"; if it is, type your name: letters of either"},
                 {19, 5, "case and digits, at most 8. BKSP and ESC edit the name, RETURN or the"},
                 {20, 5, "8th character ends it, and [Y] accepts it."},
                 {22, 15, nextPagePrompt},
             },
             colour);
    return page;
}

ScreenBlock buildHelp4() {
    constexpr std::uint8_t colour = 0x4F;
    ScreenBlock page = blankPage(colour);
    putKeyBox(page, 3, "F7", "Top Ten Table Of Challenge 4 x 4", colour);
    putKeyBox(page, 7, "F8", "Top Ten Table Of Challenge 5 x 5", colour);
    putKeyBox(page, 11, "F9", "Top Ten Table Of Challenge 6 x 6", colour);
    // By the rule in this text, 90 moves made with 100 keystrokes are an efficiency of 90 percent.
    // In the table it decides only between results with equal moves, as beatsEntry has it.
    putLines(page,
             {
                 {14, 5, "Each table comes with its own tune and holds the ten best results of"},
                 {15, 5, "its size: name, moves and efficiency. Efficiency is moves divided by"},
                 {16, 5, "move keystrokes, so every correction and every backing up lowers it."},
             },
             colour);
    putKeyBox(page, 17, "F10", "TESSIX Help: shows these help pages.", colour);
    putText(page, 21, 12, nextPagePrompt, colour);
    return page;
}

ScreenBlock buildHelp5() {
    constexpr std::uint8_t colour = 0x5F;
    ScreenBlock page = blankPage(colour);
    constexpr std::string_view heading = "HINTS FOR SOLVING TESSIX PUZZLES:";
    putText(page, 3, centredColumn(heading), heading, colour);
    // Each hint opens with "==> " in column 6 and goes on in column 10, just after those four
    // characters, so that its lines stand flush. As an example of the last hint, 10 moves with one
    // needless "UD" among them still count as 10 but take 12 keystrokes, an efficiency of about 83
    // percent.
    putLines(page,
             {
                 {5, 6, "==> Go from small puzzles to large ones, and from puzzles scrambled"},
                 {6, 10, "for a short time to those scrambled for long. A 3 x 3 puzzle"},
                 {7, 10, "teaches the moves that every larger puzzle is made of."},
                 {9, 6, "==> Move tiles in groups: tiles that belong side by side can often"},
                 {10, 10, "travel together, round and round like a train."},
                 {11, 6, "==> Avoid moving tiles that are already HOME. When you must move"},
                 {12, 10, "one out of the way, know how it will get back before you"},
                 {13, 10, "move it."},
                 {14, 6, "==> There is no need to solve the puzzle in number order. Often it"},
                 {15, 10, "pays to finish the top rows first and then the left columns,"},
                 {16, 10, "until only a small puzzle is left."},
                 {17, 6, "==> Look ahead: plan a few moves in your head before you press a"},
                 {18, 10, "key."},
                 {19, 6, "==> Retracing your steps or backing up lowers your efficiency."},
                 {20, 10, "Opposing pairs of moves such as \"UD\" cancel each other and"},
                 {21, 10, "are taken out of the move count, but every keystroke still"},
                 {22, 10, "counts for efficiency."},
                 {24, 10, nextPagePrompt},
             },
             colour);
    return page;
}

ScreenBlock buildHelp6() {
    constexpr std::uint8_t colour = 0x6F;
    ScreenBlock page = blankPage(colour);
    // In the list of keys each name is padded with blanks to ten characters, and a continuation
    // line starts with ten blanks, so from column 5 the explanations all begin in column 15. The
    // 10 trials needed for a replay are the ten entries of a TopTenTable.
    putLines(page,
             {
                 {2, 5, "SPECIAL FEATURES OF TESSIX:"},
                 {4, 5, "Challenge puzzles renew themselves: once the top-ten scores of a size"},
                 {5, 5, "all come within 110% of the first score, a new puzzle is made for that"},
                 {6, 5, "size and its top-ten table starts afresh."},
                 {7, 5, "ALT-X in the main menu exchanges the two archives of ARCHIVE.TSX, so"},
                 {8, 5, "there are two challenge puzzles of each size, each with its own top ten."},
                 {10, 5, "FEATURES AVAILABLE FROM THE MOVE MENU INCLUDE:"},
                 {11, 5, "HOME      Press twice to leave a puzzle: after the first press wait"},
                 {12, 5, "          for the 5-second delay, then press HOME again."},
                 {13, 5, "BKSP      Takes back one move (this lowers your efficiency)."},
                 {14, 5, "ESC       Resets a challenge puzzle to its scrambled start."},
                 {15, 5, "ALT-F7    Plays the notes of all the tiles."},
                 {16, 5, "SPACE     Then type a tile number to hear the note of that tile."},
                 {17, 5, "F2        Turns sound and music on and off."},
                 {18, 5, "CTRL-F10  Replays the best score of a challenge puzzle; it needs 10"},
                 {19, 5, "          trials, a full top-ten table."},
                 {21, 5, "During challenge play the top-ten line shows the moves and the"},
                 {22, 5, "efficiency you need to enter the top ten of that puzzle."},
                 {24, 10, "Any Key Returns To The Main Menu."},
             },
             colour);
    return page;
}

}  // namespace

// Pages are numbered from 1, as the reader counts them, while the array counts from 0.
const ScreenBlock& helpPage(int page) {
    // The first call builds all six pages, even if its number is then refused; later calls reuse
    // them. They last until the program ends, so the returned reference stays good. The order here
    // is the page order, and a further page needs a larger array, a new limit in the check below
    // and the next-page prompt on page 6.
    static const std::array<ScreenBlock, 6> pages = {buildHelp1(), buildHelp2(), buildHelp3(),
                                                     buildHelp4(), buildHelp5(), buildHelp6()};
    // Without this check page 0 would become a huge index once -1 is cast to the unsigned type.
    if (page < 1 || page > 6) throw std::out_of_range("no such help page");
    return pages[static_cast<std::size_t>(page - 1)];
}

}  // namespace tessix
