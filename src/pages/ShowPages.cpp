// Showing the pages: the start-up and quit pages straight on the display, the help pages through
// the off-screen page with the centre-out transition.
#include "app/Game.h"
#include "console/Input.h"
#include "console/Keys.h"
#include "console/Transitions.h"
#include "pages/Pages.h"
#include "sound/Sound.h"

namespace tessix {

static void showOnDisplay(Game& game, const ScreenBlock& page) {
    setTarget(game.console, Target::display);
    showBlock(game.console, page, 1, 1);
}

void showTitleScreen(Game& game) {
    showOnDisplay(game, titlePage());
}

void showHistoryPage(Game& game) {
    showOnDisplay(game, historyPage());
}

void showDemoBoard(Game& game) {
    showOnDisplay(game, demoBoardPage());
}

// The rising sweep queued in the background while a help page opens.
static void playHelpSweep(Game& game) {
    playMusic(game, "MBML");
    for (int hertz = 100; hertz <= 1600; hertz += 50) tone(game, hertz, 1.2);
}

void showHelpPages(Game& game) {
    for (int page = 1; page <= 6; ++page) {
        setTarget(game.console, Target::offScreen);
        if (game.settings.soundOn) playHelpSweep(game);
        showBlock(game.console, helpPage(page));
        setTarget(game.console, Target::display);
        centreOutTransition(game);
        if (waitKey(game) == keyEsc) return;
    }
}

}  // namespace tessix
