// Texts watched for on the presented screen while a flow runs: when each was first and last seen,
// and the whole page at its first sighting.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/GameHarness.h"

namespace tessix::testing {

// When a text was first and last seen at a place on the presented screen.
struct Sighting {
    Sighting(int r, int c, std::string t) : row(r), column(c), text(std::move(t)) {}
    int row, column;
    std::string text;
    double first = -1, last = -1;
    Page firstPage;
};

inline void watch(GameHarness& h, std::vector<Sighting>& sightings) {
    h.host.terminal.onPresent = [&h, &sightings](const Page& page) {
        for (Sighting& s : sightings) {
            if (page.rowText(s.row).compare(static_cast<std::size_t>(s.column - 1), s.text.size(),
                                            s.text) != 0) {
                continue;
            }
            if (s.first < 0) {
                s.first = h.host.clock.peek();
                s.firstPage = page;
            }
            s.last = h.host.clock.peek();
        }
    };
}

}  // namespace tessix::testing
