#include "challenge/BestSolutions.h"

namespace tessix {

// The best files are on their way; until then a first place keeps no solution.
void saveBestSolution(ChallengeContext&, const std::string&, std::int32_t) {}

}  // namespace tessix
