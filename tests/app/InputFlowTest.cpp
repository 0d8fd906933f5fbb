#include <gtest/gtest.h>

#include "app/Game.h"
#include "console/Keys.h"
#include "support/GameHarness.h"

namespace tessix {
namespace {

using testing::GameHarness;

// The name cells of the F10 box: black on brown, bright white on brown while the box flashes.
constexpr int f10NameRow = 22;
constexpr int f10NameColumn = 47;
constexpr std::uint8_t flashColour = 0x6F;

// A burst of pasted keys in many small writes, 5 ms apart: the keys beyond the queue's bound are
// dropped as they come, and the menu takes the key after the burst at once, with the box's flash.
TEST(Burst, TheMenuAnswersTheKeyAfterABurstOfManyWritesAtOnce) {
    GameHarness h;
    h.writeFreshArchive();
    h.passStartPages();
    constexpr int writes = 20;
    constexpr int keysPerWrite = 100;
    constexpr double start = 12;
    constexpr double gap = 0.005;
    for (int w = 0; w < writes; ++w) {
        for (int k = 0; k < keysPerWrite; ++k) h.keyAt(start + gap * w, "q");
    }
    const double lastByte = start + gap * (writes - 1);
    h.keyAt(lastByte + 0.001, keyF10);
    h.key(keyEsc, 5);
    double answered = -1;
    h.host.terminal.onPresent = [&](const Page& page) {
        if (answered < 0 && h.host.clock.peek() > lastByte &&
            page.at(f10NameRow, f10NameColumn).attr == flashColour) {
            answered = h.host.clock.peek();
        }
    };
    h.run();
    ASSERT_GE(answered, 0) << "F10 was never answered";
    EXPECT_LT(answered - lastByte, 0.25);
}

}  // namespace
}  // namespace tessix
