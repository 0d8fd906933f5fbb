#include "challenge/Renewal.h"

#include "challenge/Archive.h"
#include "formats/TopTen.h"

namespace tessix {

// The renewal itself is on its way; until then a table is always stored.
void renewOrStore(ChallengeContext& ctx, int n) {
    storeTopTen(ctx.archive, n);
}

void createChallenge(ChallengeContext&, int) {}

void generateChallenge(ChallengeContext&) {}

}  // namespace tessix
