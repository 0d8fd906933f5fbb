// The middle value of a benchmark's rounds, which one slow round on a shared machine does not
// move.
#pragma once

#include <algorithm>
#include <vector>

namespace tessix::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace tessix::bench
