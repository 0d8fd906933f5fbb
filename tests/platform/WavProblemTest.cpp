// A WAV file that cannot be written is said so after the game, not passed over in silence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/WavFile.h"
#include "platform/audio/WavSink.h"
#include "platform/headless/Headless.h"
#include "program/SystemPlayer.h"

namespace tessix {
namespace {

TEST(WavProblem, AFolderThatIsMissingIsNamedWithTheReason) {
    std::string problem;
    auto output = openAudioOutput("wav:/no/such/folder/out.wav", problem);
    EXPECT_NE(dynamic_cast<SilentSink*>(output.get()), nullptr);
    EXPECT_EQ(problem,
              "the sound could not be written to /no/such/folder/out.wav: No such file or "
              "directory (no sound was saved)");

    VirtualClock clock;
    EXPECT_EQ(SystemPlayer(clock, "wav:/no/such/folder/out.wav").outputProblem(), problem);
    EXPECT_EQ(SystemPlayer(clock, "none").outputProblem(), "");
}

TEST(WavProblem, AWriteThatFailsLaterIsKept) {
    WavFile full("/dev/full", 48000);
    EXPECT_EQ(full.error(), 0);  // the header is still in the buffer
    std::vector<std::int16_t> samples(48000, 1000);
    full.append(samples);
    full.flush();
    EXPECT_EQ(full.error(), ENOSPC);

    TemporaryFolder folder;
    WavFile fine(folder.path() + "/out.wav", 48000);
    fine.append(samples);
    fine.flush();
    fine.updateHeader();
    EXPECT_EQ(fine.error(), 0);
}

TEST(WavProblem, TheGameSaysSoAfterItsOwnMessageAndKeepsItsStatus) {
    TemporaryFolder logs;
    std::string err = logs.path() + "/err";
    // Without a terminal the game ends at once, with its own message and status 1.
    std::string command = "TESSIX_AUDIO=wav:/no/such/folder/out.wav '" TESSIX_BINARY
                          "' </dev/null >/dev/null 2>'" +
                          err + "'";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    std::ifstream in(err);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text,
              "tessix: TESSIX needs a terminal for its screen and keyboard\n"
              "tessix: the sound could not be written to /no/such/folder/out.wav: No such file "
              "or directory (no sound was saved)\n");
}

}  // namespace
}  // namespace tessix
