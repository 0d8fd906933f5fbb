// The outputs behind the timeline: the square wave as it lands in a WAV file, and the fallback
// to silence when the chosen output cannot be had.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/SquareWave.h"
#include "platform/audio/WavFile.h"
#include "platform/headless/Headless.h"
#include "program/SystemPlayer.h"

namespace tessix {
namespace {

constexpr int rate = 48000;

// Goes from the highest byte down, so the lowest ends up in the low bits: 80 BB 00 00 (hex) reads
// as 0xBB80, which is 48000. The caller makes sure that at + size stays within the bytes.
std::uint32_t little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// The samples of a mono 16-bit file, after checking its header.
std::vector<std::int16_t> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    EXPECT_GE(bytes.size(), 44u);
    // EXPECT_GE lets the function go on, so a short file has to leave here before the header is
    // indexed.
    if (bytes.size() < 44) return {};
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(little(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(little(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(little(bytes, 24, 4), static_cast<std::uint32_t>(rate));
    EXPECT_EQ(little(bytes, 34, 2), 16u);
    // The RIFF size leaves out its own 8 leading bytes, the data size the whole 44-byte header.
    EXPECT_EQ(little(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(little(bytes, 40, 4), bytes.size() - 44);
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // The cast brings the sign back: 0xFFFF becomes -1.
        samples.push_back(static_cast<std::int16_t>(little(bytes, at, 2)));
    }
    return samples;
}

int signChanges(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int changes = 0;
    // Zero counts as not negative, so stepping from silence into a positive half wave is no
    // change.
    for (std::size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
    return changes;
}

class SquareWaveInWav : public ::testing::TestWithParam<double> {};

// A tone from 0.1 s to 0.3 s in half a second of output: silence, the pitch, silence.
TEST_P(SquareWaveInWav, HoldsThePitchBetweenSilences) {
    double hertz = GetParam();
    TemporaryFolder folder;
    std::string path = folder.path() + "/out.wav";
    {
        SquareWave wave;
        wave.add(hertz, 0.1, 0.2);
        WavFile file(path, rate);
        // One chunk is 10 ms, 480 samples; 50 of them make the 24000 samples expected below. The
        // block around this ends the life of the WavFile before the file is read back.
        std::vector<std::int16_t> chunk(rate / 100);
        for (int step = 0; step < 50; ++step) {
            wave.render(chunk, step / 100.0, rate);
            file.append(chunk);
        }
    }
    std::vector<std::int16_t> samples = readWav(path);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(rate / 2));
    auto silent = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (samples[i] != 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(silent(0, rate / 10));
    // Half a cycle at 175 Hz is about 137 samples, so ten samples from the start of the tone
    // cannot span a whole cycle; one nonzero sample among them is enough.
    EXPECT_FALSE(silent(rate / 10, rate / 10 + 10));
    // One sample of slack at the end of the tone, for rounding of 0.1 + 0.2.
    EXPECT_TRUE(silent(3 * rate / 10 + 1, samples.size()));
    // Two sign changes a cycle.
    EXPECT_NEAR(signChanges(samples, rate / 10, 3 * rate / 10), 2 * hertz * 0.2, 2);
    auto peak = *std::max_element(samples.begin(), samples.end());
    EXPECT_NEAR(peak, SquareWave::amplitude * 32767, 0.1 * 32767);
}

// The pitch is cut to an integer because test names take no decimal point; two pitches with the
// same whole part would clash.
INSTANTIATE_TEST_SUITE_P(Output, SquareWaveInWav, ::testing::Values(175.0, 1000.0, 5274.0),
                         [](const auto& p) { return "Hz" + std::to_string(int(p.param)); });

TEST(AudioOutput, IsSilentWhenTheChosenOutputCannotBeHad) {
    // No output asked for, a file in a folder that does not exist, and a word that names no
    // output.
    for (const char* choice : {"none", "wav:/no/such/folder/out.wav", "loud"}) {
        auto output = openAudioOutput(choice);
        EXPECT_NE(dynamic_cast<SilentSink*>(output.get()), nullptr) << choice;
    }
}

TEST(AudioOutput, KeepsTheTimingWhenSilent) {
    VirtualClock clock;
    SystemPlayer player(clock, "none");
    // In the foreground play returns the time the music takes, a quarter at T120; in the
    // background it returns 0.
    EXPECT_DOUBLE_EQ(player.play("MFT120L4O2A"), 0.5);
    EXPECT_EQ(player.play("MBCDE"), 0);
    EXPECT_EQ(player.queuedNotes(), 4);
}

}  // namespace
}  // namespace tessix
