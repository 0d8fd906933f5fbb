#include "platform/web/WebTerminal.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/Colours.h"
#include "platform/Cp437.h"
#include "platform/web/Notices.h"
#include "platform/web/WebKeys.h"

namespace tessix {

namespace {

// A frame at 60 Hz: the longest the game computes before the browser gets its turn.
constexpr double frameSeconds = 1.0 / 60;
// The pause between two steps of a screen transition, as the terminal makes it.
constexpr int transitionStepMs = 10;

EM_JS(void, web_set_palette, (const std::uint32_t* colours),
      { tessixPage.screen.setPalette(HEAPU32.slice(colours >> 2, (colours >> 2) + 16)); });
EM_JS(void, web_present, (const std::uint32_t* codePoints, const std::uint8_t* attributes), {
    tessixPage.screen.present(HEAPU32.subarray(codePoints >> 2, (codePoints >> 2) + 2000),
                              HEAPU8.subarray(attributes, attributes + 2000));
});
EM_JS(int, web_monochrome, (), { return tessixPage.monochrome ? 1 : 0; });
EM_JS(int, web_take_input, (int* fields), {
    const press = tessixPage.input.take();
    if (!press) return 0;
    HEAP32.set(press, fields >> 2);
    return 1;
});
EM_JS(void, web_drop_input, (), { tessixPage.input.drop(); });
// Resolves when a press is queued or after `ms` milliseconds (never when `ms` is negative).
EM_ASYNC_JS(void, web_wait_input, (double ms), { await tessixPage.input.wait(ms); });
// Resolves at the browser's next turn: a message to itself, which unlike a timer is not held
// back to 4 ms or more.
EM_ASYNC_JS(void, web_yield, (), { await tessixPage.nextTurn(); });
EM_ASYNC_JS(void, web_sleep, (int ms), { await tessixPage.sleep(ms); });
EM_JS(void, web_bell, (), { tessixPage.sound.bell(); });

}  // namespace

WebTerminal::WebTerminal(Clock& clock) : clock_(clock) {
    web_set_palette(vgaPalette.data());
    lastYield_ = clock_.now();
}

void WebTerminal::present(const Page& page) {
    yieldIfBusy();
    if (shownOnce_ && page == shown_) return;
    shown_ = page;
    shownOnce_ = true;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = page.at(row, column);
            const int at = (row - 1) * screenColumns + (column - 1);
            codePoints_[at] = cell.ch == 0 ? U' ' : cp437Table[cell.ch];
            attributes_[at] = cell.attr;
        }
    }
    web_present(codePoints_.data(), attributes_.data());
}

bool WebTerminal::isMonochrome() {
    return web_monochrome() != 0;
}

std::optional<InputEvent> WebTerminal::pollInput() {
    yieldIfBusy();
    for (;;) {
        WebPress press;
        if (web_take_input(&press.kind) == 0) return std::nullopt;
        if (auto input = inputOf(press)) return input;
    }
}

void WebTerminal::waitForInput(std::optional<MonoTime> deadline) {
    double ms = -1;
    if (deadline) ms = std::max(0.0, (*deadline - clock_.now()) * 1000);
    web_wait_input(ms);
    lastYield_ = clock_.now();
}

void WebTerminal::transitionStep() {
    web_sleep(transitionStepMs);
    lastYield_ = clock_.now();
}

void WebTerminal::runShell() {
    showUntilPress(shellNotice());
}

void WebTerminal::bell() {
    web_bell();
}

void WebTerminal::showUntilPress(const Page& page) {
    dropInput();
    present(page);
    while (!pollInput()) waitForInput(std::nullopt);
}

void WebTerminal::dropInput() {
    web_drop_input();
}

void WebTerminal::yieldIfBusy() {
    const MonoTime now = clock_.now();
    if (now - lastYield_ < frameSeconds) return;
    web_yield();
    lastYield_ = clock_.now();
}

}  // namespace tessix
