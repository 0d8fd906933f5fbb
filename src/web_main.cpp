// TESSIX in a browser page: the same game on the browser's platform (src/platform/web/).
#include <emscripten.h>

#include <random>
#include <string>

#include "app/FirstStart.h"
#include "app/Game.h"
#include "app/StartUp.h"
#include "formats/ArchiveFormat.h"
#include "platform/SystemRandom.h"
#include "platform/web/Notices.h"
#include "platform/web/WebAudioSink.h"
#include "platform/web/WebClock.h"
#include "platform/web/WebFiles.h"
#include "platform/web/WebTerminal.h"
#include "sound/TimelinePlayer.h"

namespace {

// The page's address after "?", as the command line: "?TIMER=5" plays timed practice.
EM_JS(void, web_command_line, (char* into, int size),
      { stringToUTF8(tessixPage.commandLine, into, size); });
EM_JS(void, web_first_start, (), { tessixPage.firstStart(); });

std::string commandLine() {
    char text[256] = {};
    web_command_line(text, sizeof text);
    return text;
}

struct SeededRandom : tessix::RandomSource {
    tessix::SystemRandom system;
    double next() override { return system.next(); }
};

// The first visit makes a new archive, as the terminal game's first start does. The manual is
// a file of the page itself.
void prepareStorage(tessix::Files& files) {
    if (files.exists(tessix::archiveFileName)) return;
    SeededRandom random;
    random.system.seed(static_cast<double>(std::random_device{}()));
    if (tessix::startNewFolder(files, random, {}) == 0) web_first_start();
}

}  // namespace

int main() {
    tessix::WebClock clock;
    tessix::WebFiles files;
    tessix::SystemRandom random;
    tessix::WebTerminal terminal(clock);
    tessix::WebAudioSink sink;
    const std::string arguments = commandLine();
    // F1 ends the game; the page then shows its closing title until a key or a click starts it
    // again, with everything fresh but the files.
    for (;;) {
        prepareStorage(files);
        tessix::TimelinePlayer player(clock, sink);
        tessix::Platform platform{terminal, clock, files, random, arguments};
        tessix::Page last;
        int status = 0;
        {
            tessix::Game game(platform, player);
            status = tessix::runProgram(game);
            last = game.console.display;
        }
        terminal.showUntilPress(tessix::closingTitle(last, status != 0));
    }
}
