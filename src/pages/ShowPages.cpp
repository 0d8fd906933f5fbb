// Showing the pages: the start-up and quit pages straight on the display, the help pages through
// the off-screen page with the centre-out transition.
#include "console/Input.h"
#include "console/Keys.h"
#include "console/Restore.h"
#include "console/Transitions.h"
#include "pages/Pages.h"
#include "sound/Sound.h"
#include "sound/Speaker.h"

namespace tessix {

static void showOnDisplay(ConsoleState& console, const ScreenBlock& page) {
    setTarget(console, Target::display);
    showBlock(console, page, 1, 1);
}

void showTitleScreen(ConsoleState& console) {
    showOnDisplay(console, titlePage());
}

void showHistoryPage(ConsoleState& console) {
    showOnDisplay(console, historyPage());
}

void showDemoBoard(ConsoleState& console) {
    showOnDisplay(console, console.monochrome ? monochromeDemoBoardPage() : demoBoardPage());
}

// The rising sweep queued in the background while a help page opens.
static void playHelpSweep(Speaker& speaker) {
    playMusic(speaker, "MBML");
    for (int hertz = 100; hertz <= 1600; hertz += 50) tone(speaker, hertz, 1.2);
}

void showHelpPages(Io& io, Speaker& speaker) {
    for (int page = 1; page <= 6; ++page) {
        {
            Restore offScreen(io.console.target, Target::offScreen);
            if (speaker.sound.soundOn) playHelpSweep(speaker);
            showBlock(io.console, helpPage(page));
        }
        centreOutTransition(io);
        const InputEvent press = waitPress(io);
        if (const auto* key = std::get_if<KeyPress>(&press); key && *key == keyEsc) return;
    }
}

}  // namespace tessix
