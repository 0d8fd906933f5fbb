/*
 * Checks that the random numbers repeat for equal seeds, change with the seed, and spread evenly
 * over 0 up to but excluding 1.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/SystemRandom.h"

namespace tessix {
namespace {

TEST(SystemRandom, SameSeedSameNumbersOtherSeedOthers) {
    SystemRandom a, b, c;
    a.seed(43210.5);
    b.seed(43210.5);
    c.seed(43210.56);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(SystemRandom, UniformInUnitInterval) {
    SystemRandom random;
    random.seed(1.0);
    std::array<int, 10> buckets{};
    constexpr int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const double x = random.next();
        ASSERT_GE(x, 0.0);
        // Asserted, not expected: x = 1.0 would index bucket 10, past the end.
        ASSERT_LT(x, 1.0);
        ++buckets[static_cast<std::size_t>(x * 10)];
    }
    // 100000 draws give 10000 a bucket, with 1000 allowed either way.
    for (int count : buckets) EXPECT_NEAR(count, draws / 10, draws / 100);
}

}  // namespace
}  // namespace tessix
